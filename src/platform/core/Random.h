// The one random source of the engine. Every draw of the game goes through it,
// so a seed repeats a run and a test can force any outcome by installing its
// own source.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

namespace zel {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // Uniform whole number in [lo, hi], both ends included. lo > hi swaps them.
    virtual int range(int lo, int hi) = 0;
    // Uniform in [0, 1).
    virtual double unit() = 0;
};

// Seedable xoshiro256** generator with an unbiased integer mapping, so results
// do not depend on the standard library's distributions.
class SeededRandom final : public RandomSource {
public:
    explicit SeededRandom(std::uint64_t seed = 1) { reseed(seed); }
    void reseed(std::uint64_t seed);
    int range(int lo, int hi) override;
    double unit() override;
    std::uint64_t next();
    // The generator's whole state: a replay puts it back where the run began.
    std::array<std::uint64_t, 4> state() const { return {s_[0], s_[1], s_[2], s_[3]}; }
    void restore(const std::array<std::uint64_t, 4>& s) {
        for (int i = 0; i < 4; ++i) s_[i] = s[i];
    }

private:
    std::uint64_t s_[4]{};
};

class Random {
public:
    static int range(int lo, int hi) { return source().range(lo, hi); }
    static double unit() { return source().unit(); }
    static double rangeF(double lo, double hi) { return lo + (hi - lo) * unit(); }
    static void seed(std::uint64_t seed);
    // The seeded source's state, and putting it back (a replay starts its run from it).
    static std::array<std::uint64_t, 4> state();
    static void restore(const std::array<std::uint64_t, 4>& state);
    // Installs a source (tests); null puts the seeded default back.
    static void setSource(std::shared_ptr<RandomSource> source);
    static RandomSource& source();
};

}  // namespace zel
