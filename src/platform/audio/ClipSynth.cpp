// Rendering sound descriptions into samples (mono, 44.1 kHz). Each layer is
// rendered into its own buffer, filtered, then added to the mix.
#include "platform/audio/ClipSynth.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/Random.h"

namespace zel {

namespace {

// Turns a parsed description into a clip in three stages: the buffer is sized, the layers are
// drawn and filtered one after another into one reused scratch buffer and summed, and the sum gets
// its gain, peak limit and closing fade. Filters work in place on a whole layer, so they must
// follow its last note. Oscillator phases count cycles and grow by frequency over sample rate,
// which lets sweeps and vibrato bend pitch without a jump. Describing a clip uses the same length
// rule as rendering it, so both report equal lengths.
constexpr double kSr = AudioClip::kSampleRate;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Shortest edges a note may have: a sharper start or end is heard as a click.
constexpr double kMinAttack = 0.0005;
constexpr double kMinRelease = 0.002;
constexpr double kEndFade = 0.002;  // one-shots: the last 2 ms fade to exactly zero
constexpr float kPeak = 0.99f;

double frac(double x) { return x - std::floor(x); }

// Band-limits the jumps of saw and square waves (polynomial BLEP).
double polyBlep(double t, double dt) {
    // Both arguments are in cycles: t is the distance past the jump, dt the phase step of one
    // sample. Only the sample on either side of the jump is corrected: the result climbs from 0 to
    // 1 just before it and from -1 back to 0 after it, for example -0.25 at t = dt / 2.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// One period of each wave for a phase in cycles; every wave but the square
// starts at zero so a note begins without a jump.
double oscillator(Wave w, double phase, double dt, double duty, SeededRandom& noise) {
    switch (w) {
        case Wave::Sine: return std::sin(kTwoPi * phase);
        // Phase 0 gives 0, phase 0.25 gives 1 and phase 0.75 gives -1; the quarter-cycle shift is
        // what puts the start at zero.
        case Wave::Triangle: return 1.0 - 4.0 * std::abs(frac(phase + 0.25) - 0.5);
        case Wave::Saw: {
            double p = frac(phase + 0.5);
            // The saw drops from 1 to -1 where p wraps, so the correction is subtracted; both
            // sides of the jump then meet at 0.
            return 2.0 * p - 1.0 - polyBlep(p, dt);
        }
        case Wave::Square: {
            double p = frac(phase);
            double v = p < duty ? 1.0 : -1.0;
            // The wave rises at p = 0 and falls at p = duty, so the second correction has the
            // opposite sign and its phase is moved to be 0 at the fall.
            return v + polyBlep(p, dt) - polyBlep(frac(p + 1.0 - duty), dt);
        }
        case Wave::Noise: return noise.unit() * 2.0 - 1.0;
    }
    return 0.0;
}

double shaped(double x, double curve) { return curve == 1.0 ? x : std::pow(x, curve); }

// The release starts from the level reached at the gate, not from sustain, so a note let go early
// does not jump: with a 0.1 s attack and a 0.05 s gate it fades from 0.5. The release must be
// above zero, which note() ensures; a zero attack or decay just skips its branch.
double envelopeAt(const Envelope& e, double t, double gate) {
    auto held = [&e](double at) {
        if (at < e.attack) return at / e.attack;
        if (at < e.attack + e.decay) {
            double u = (at - e.attack) / e.decay;
            return e.sustain + (1.0 - e.sustain) * shaped(1.0 - u, e.curve);
        }
        return e.sustain;
    };
    if (t < gate) return held(t);
    double u = (t - gate) / e.release;
    return u >= 1.0 ? 0.0 : held(gate) * shaped(1.0 - u, e.curve);
}

// Seconds after which a note is silent for good.
double noteEnd(const Envelope& e, double gate) {
    double end = gate + e.release;
    if (e.sustain == 0.0) end = std::min(end, e.attack + e.decay);
    return end;
}

// Multiplies the frequency and stays at the full ratio once the span is over. With ratio 2,
// halfway gives about 1.41 exponentially and 1.5 linearly.
double sweepFactor(const Sweep& s, double t, double gate) {
    if (s.ratio == 1.0) return 1.0;
    double span = s.time < 0 ? gate : s.time;
    double u = span <= 0 ? 1.0 : std::min(t / span, 1.0);
    return s.exponential ? std::pow(s.ratio, u) : 1.0 + (s.ratio - 1.0) * u;
}

double modulate(const Modulation& m, double t) { return m.depth == 0 ? 0.0 : std::sin(kTwoPi * m.rate * t); }
// Starts at full level and only dips: depth 0.4 moves between 1 and 0.6.
double tremoloGain(const Modulation& m, double t) {
    return m.depth == 0 ? 1.0 : 1.0 - m.depth * (0.5 - 0.5 * std::cos(kTwoPi * m.rate * t));
}

// A rate moved to the nearest whole number of cycles in `frames` samples.
double wholeCycles(double hz, std::size_t frames) {
    // At least one cycle is kept, so a slow rate never rounds to zero: over 44100 samples, 100.3
    // Hz becomes 100 Hz and 0.3 Hz becomes 1 Hz.
    double perLoop = std::max(1.0, std::round(hz * static_cast<double>(frames) / kSr));
    return perLoop * kSr / static_cast<double>(frames);
}

struct LayerRender {
    const LayerDesc& layer;
    std::vector<float>& out;
    bool loop;
    SeededRandom& noise;

    void add(std::size_t index, double value) {
        // In a loop a tail past the end lands on the start, adding to what is there, even several
        // times round; in a one-shot it is dropped.
        if (loop) index %= out.size();
        if (index < out.size()) out[index] += static_cast<float>(value);
    }

    void drone() {
        LayerDesc l = layer;
        l.freq = wholeCycles(l.freq, out.size());
        if (l.vibrato.rate > 0) l.vibrato.rate = wholeCycles(l.vibrato.rate, out.size());
        if (l.tremolo.rate > 0) l.tremolo.rate = wholeCycles(l.tremolo.rate, out.size());
        double phase = 0;
        for (std::size_t i = 0; i < out.size(); ++i) {
            double t = static_cast<double>(i) / kSr;
            // Vibrato at a whole number of cycles averages out over the loop, so the phase still
            // ends on a whole cycle and the seam holds.
            double dt = l.freq * (1.0 + l.vibrato.depth * modulate(l.vibrato, t)) / kSr;
            out[i] +=
                static_cast<float>(l.gain * tremoloGain(l.tremolo, t) * oscillator(l.wave, phase, dt, l.duty, noise));
            phase += dt;
        }
    }

    void note(const NoteEvent& e) {
        Envelope env = layer.envelope;
        // Raised on a copy, since the layer is shared and const; the raised release also keeps
        // envelopeAt from dividing by zero.
        env.attack = std::max(env.attack, kMinAttack);
        env.release = std::max(env.release, kMinRelease);
        const auto first = static_cast<std::size_t>(std::llround(e.start * kSr));
        const auto count = static_cast<std::size_t>(std::ceil(noteEnd(env, e.gate) * kSr));
        std::vector<double> phases(e.freqs.size(), 0.0);
        for (std::size_t i = 0; i < count; ++i) {
            if (!loop && first + i >= out.size()) break;
            double t = static_cast<double>(i) / kSr;
            double level = envelopeAt(env, t, e.gate);
            double bend =
                sweepFactor(layer.sweep, t, e.gate) * (1.0 + layer.vibrato.depth * modulate(layer.vibrato, t));
            double v = 0;
            if (layer.wave == Wave::Noise) {
                // Noise has no pitch, so it takes one draw per sample however many frequencies the
                // chord has.
                v = oscillator(Wave::Noise, 0, 0, 0, noise);
            } else {
                for (std::size_t k = 0; k < phases.size(); ++k) {
                    // Each chord note keeps its own phase and adds at full level; finish() brings
                    // down a sum that grows too loud.
                    double dt = e.freqs[k] * bend / kSr;
                    v += oscillator(layer.wave, phases[k], dt, layer.duty, noise);
                    phases[k] += dt;
                }
            }
            add(first + i, layer.gain * level * tremoloGain(layer.tremolo, t) * v);
        }
    }
};

// The sample range a layer sounds in (a swept filter moves across it).
std::pair<double, double> layerSpan(const LayerDesc& l, std::size_t frames) {
    if (l.continuous || l.events.empty()) return {0.0, static_cast<double>(frames)};
    double from = l.events.front().start, to = 0;
    for (const auto& e : l.events) {
        from = std::min(from, e.start);
        to = std::max(to, e.start + e.gate + std::max(l.envelope.release, kMinRelease));
    }
    // The extra sample keeps the span from being empty, as sweptAt divides by its width.
    return {from * kSr, std::max(to * kSr, from * kSr + 1.0)};
}

// One-pole filters, cascaded per pole. A loop first runs the filter over its
// own end, long enough for the state to settle, so the state entering the
// start is the state leaving the end and the seam stays smooth.
void applyFilter(std::vector<float>& buf, const FilterDesc& f, bool loop, std::pair<double, double> span) {
    // The cutoff is capped at 0.45 of the sample rate (19845 Hz). The result is the share of the
    // remaining difference closed per sample, about 0.133 at 1000 Hz.
    auto coefficient = [&](double hz) { return 1.0 - std::exp(-kTwoPi * std::min(hz, kSr * 0.45) / kSr); };
    auto sweptAt = [&](std::size_t n) {
        double u = std::clamp((static_cast<double>(n) - span.first) / (span.second - span.first), 0.0, 1.0);
        // Equal times give equal ratios: from 200 to 3200 Hz, the midpoint is 800 Hz.
        return coefficient(f.cutoff * std::pow(f.to / f.cutoff, u));
    };
    const double fixed = coefficient(f.cutoff);
    double y[4] = {0, 0, 0, 0};
    auto run = [&](std::size_t from, std::size_t to, bool write) {
        for (std::size_t n = from; n < to; ++n) {
            const double a = f.to > 0 ? sweptAt(n) : fixed;
            double v = buf[n];
            for (int k = 0; k < f.poles; ++k) {
                // Each pole feeds the next and keeps its state in y, which has room for four. The
                // highpass output is the input minus its lowpassed part.
                y[k] += a * (v - y[k]);
                v = f.highpass ? v - y[k] : y[k];
            }
            if (write) buf[n] = static_cast<float>(v);
        }
    };
    if (loop) {
        // The state forgets its start by (1 - a) per sample: settle to 1e-7.
        double slowest = std::min(fixed, f.to > 0 ? coefficient(f.to) : fixed);
        // At 1000 Hz one pole needs about 113 samples to settle, doubled to 227 after rounding up,
        // because later poles wait for earlier ones. The slower end of a sweep decides, and the
        // warm-up covers the buffer at most once.
        double settle = std::log(1e-7) / std::log(1.0 - slowest) * (f.poles + 1);
        std::size_t warm = std::min(buf.size(), static_cast<std::size_t>(std::ceil(settle)));
        run(buf.size() - warm, buf.size(), false);
    }
    run(0, buf.size(), true);
}

std::size_t clipFrames(const ClipDesc& d) {
    // A given length wins, and cuts or wraps notes that outlast it. Otherwise the last release
    // decides, plus one sample: a note at 0.5 s with a 0.25 s gate and 0.25 s release gives 44101.
    if (d.length > 0) return std::max<std::size_t>(1, static_cast<std::size_t>(std::llround(d.length * kSr)));
    double end = 0;
    for (const auto& l : d.layers)
        for (const auto& e : l.events)
            end = std::max(end, e.start + e.gate + std::max(l.envelope.release, kMinRelease));
    return static_cast<std::size_t>(std::ceil(end * kSr)) + 1;
}

void finish(std::vector<float>& s, const ClipDesc& d) {
    float peak = 0;
    for (float& v : s) {
        v *= static_cast<float>(d.gain);
        peak = std::max(peak, std::abs(v));
    }
    // Only lowers the level: a peak of 1.98 halves every sample, while a quiet clip stays quiet.
    if (peak > kPeak)
        for (float& v : s) v *= kPeak / peak;
    if (d.loop || s.empty()) return;
    std::size_t fade = std::min(s.size(), static_cast<std::size_t>(kEndFade * kSr));
    // Counts back from the end, so the last sample is multiplied by 0; the fade spans 88 samples,
    // or the whole clip if shorter.
    for (std::size_t i = 0; i < fade; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
}

}  // namespace

std::shared_ptr<AudioClip> renderClip(const ClipDesc& desc, std::string name) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->loop = desc.loop;
    clip->samples.assign(clipFrames(desc), 0.0f);
    std::vector<float> layerBuf(clip->samples.size());
    for (std::size_t i = 0; i < desc.layers.size(); ++i) {
        const LayerDesc& l = desc.layers[i];
        std::fill(layerBuf.begin(), layerBuf.end(), 0.0f);
        // The layer's index enters the seed so two noise layers do not draw the same sequence;
        // reordering layers therefore changes their noise.
        SeededRandom noise(desc.seed * 7919 + i);
        LayerRender r{l, layerBuf, desc.loop, noise};
        if (l.continuous) r.drone();
        for (const auto& e : l.events) r.note(e);
        // Filters apply in listed order, each on the previous one's output.
        for (const auto& f : l.filters) applyFilter(layerBuf, f, desc.loop, layerSpan(l, layerBuf.size()));
        for (std::size_t n = 0; n < layerBuf.size(); ++n) clip->samples[n] += layerBuf[n];
    }
    finish(clip->samples, desc);
    return clip;
}

std::shared_ptr<AudioClip> describeClip(const ClipDesc& desc, std::string name) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->loop = desc.loop;
    clip->describedFrames = clipFrames(desc);
    return clip;
}

std::shared_ptr<AudioClip> synthesiseClip(const nlohmann::json& j, std::string name, std::string& err) {
    ClipDesc desc;
    // A fault returns before any sample is allocated or rendered.
    if (!parseClipDescription(j, desc, err)) return nullptr;
    return renderClip(desc, std::move(name));
}

std::shared_ptr<AudioClip> loadClipFile(const std::string& soundsDir, const std::string& name, std::string& err) {
    ClipDesc desc;
    if (!readClipDescription(soundsDir + "/" + name + ".json", desc, err)) return nullptr;
    return renderClip(desc, name);
}

}  // namespace zel
