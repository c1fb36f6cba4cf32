// Small measuring helpers for the sound tests: frequency from zero crossings,
// the largest sample-to-sample step (a click is a step far above the rest),
// and clips made from inline descriptions.
#pragma once

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/ClipSynth.h"

namespace zel::audiotest {

// Mean frequency over samples[from, to) with `stride` interleaved channels,
// from the first to the last rising zero crossing (interpolated).
inline double measureFrequency(const std::vector<float>& s, double rate, std::size_t from, std::size_t to,
                               std::size_t stride = 1) {
    double first = -1, last = -1;
    int cycles = -1;
    for (std::size_t i = from + 1; i < to; ++i) {
        float a = s[(i - 1) * stride], b = s[i * stride];
        if (a < 0 && b >= 0) {
            double at = static_cast<double>(i - 1) + a / (a - b);
            if (first < 0) first = at;
            last = at;
            ++cycles;
        }
    }
    return cycles > 0 ? cycles * rate / (last - first) : 0.0;
}

inline float largestStep(const std::vector<float>& s, std::size_t stride = 1, std::size_t channel = 0) {
    float m = 0;
    for (std::size_t i = 1; i * stride + channel < s.size(); ++i)
        m = std::max(m, std::abs(s[i * stride + channel] - s[(i - 1) * stride + channel]));
    return m;
}

inline float peak(const std::vector<float>& s, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    float m = 0;
    for (std::size_t i = from; i < std::min(to, s.size()); ++i) m = std::max(m, std::abs(s[i]));
    return m;
}

inline std::shared_ptr<AudioClip> makeClip(const std::string& description, const std::string& name = "test") {
    std::string err;
    auto clip = synthesiseClip(nlohmann::json::parse(description), name, err);
    EXPECT_TRUE(clip) << err;
    return clip;
}

}  // namespace zel::audiotest
