// A sound ready to play: mono samples at a fixed rate, made by the synthesiser
// from a description in content/sounds/ (see ClipSynth.h). The Audio module
// owns clips and caches them by name; backends upload them on first use.
// A backend that makes no sound gets the clip's name and length only.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace zel {

struct AudioClip {
    static constexpr int kSampleRate = 44100;

    std::string name;
    int sampleRate = kSampleRate;
    // Described as a loop: the last sample runs into the first one with no
    // jump, so a looping source plays it without a click.
    bool loop = false;
    std::vector<float> samples;  // mono, -1..1
    // The length of a clip only described, never synthesised (a backend that
    // plays no sound needs how long it runs, not its samples).
    std::size_t describedFrames = 0;

    std::size_t frames() const { return samples.empty() ? describedFrames : samples.size(); }
    // Frees the samples (a device holds its own copy), keeping the length.
    void dropSamples() {
        describedFrames = samples.size();
        std::vector<float>().swap(samples);
    }
    double seconds() const { return static_cast<double>(frames()) / sampleRate; }
};

}  // namespace zel
