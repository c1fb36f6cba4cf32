// Seeded random source.
#include "platform/core/Random.h"

#include <utility>

namespace zel {

namespace {
// Expands one seed into the four words of a generator and picks the source that serves a draw: the
// installed one, or else a static default started from seed 1. Seeding, reading and restoring the
// state reach that default even while another source is installed.
std::uint64_t splitmix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
std::uint64_t rotl(std::uint64_t v, int k) { return (v << k) | (v >> (64 - k)); }

SeededRandom& defaultSource() {
    static SeededRandom r(1);
    return r;
}
std::shared_ptr<RandomSource>& installed() {
    static std::shared_ptr<RandomSource> p;
    return p;
}
}  // namespace

void SeededRandom::reseed(std::uint64_t seed) {
    std::uint64_t x = seed;
    // splitmix moves x on at each call, so the four words differ. An all-zero state, from which
    // next() would return nothing but 0, cannot arise, even from seed 0.
    for (auto& v : s_) v = splitmix(x);
}

std::uint64_t SeededRandom::next() {
    std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
    std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

int SeededRandom::range(int lo, int hi) {
    if (lo > hi) std::swap(lo, hi);
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo) + 1;
    // Rejection sampling keeps every value equally likely.
    std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t v;
    // limit is a multiple of span. With span 6 the top four 64-bit values are drawn again; kept,
    // they would favour the low remainders.
    do { v = next(); } while (v >= limit);
    return static_cast<int>(static_cast<std::int64_t>(lo) + static_cast<std::int64_t>(v % span));
}

// The top 53 bits fill a double exactly, so the largest result is 1 - 2^-53, below 1.
double SeededRandom::unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

void Random::seed(std::uint64_t seed) { defaultSource().reseed(seed); }
std::array<std::uint64_t, 4> Random::state() { return defaultSource().state(); }
void Random::restore(const std::array<std::uint64_t, 4>& state) { defaultSource().restore(state); }

void Random::setSource(std::shared_ptr<RandomSource> source) { installed() = std::move(source); }

RandomSource& Random::source() {
    auto& p = installed();
    return p ? *p : defaultSource();
}

}  // namespace zel
