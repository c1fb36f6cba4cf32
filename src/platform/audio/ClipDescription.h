// The parsed form of a sound description (content/sounds/<name>.json), checked
// key by key so a typo in content is reported with its path instead of being
// silently ignored. ClipSynth renders it into samples.
//
// A description:
//   { "loop": false, "length": s | "beats": n, "tempo": bpm, "gain": g, "seed": n,
//     "layers": [ {
//        "wave": "sine" | "square" | "saw" | "triangle" | "noise",
//        "freq": Hz | "note": "A4", "gain": g, "duty": 0..1 (square),
//        "start": s, "length": s (how long the note is held),
//        "envelope": { "attack": s, "decay": s, "sustain": 0..1, "release": s, "curve": k },
//        "sweep": { "ratio": r, "time": s, "shape": "exp" | "linear" },
//        "vibrato": { "rate": Hz, "depth": ratio }, "tremolo": { "rate": Hz, "depth": 0..1 },
//        "filter": { "type": "lowpass" | "highpass", "cutoff": Hz, "to": Hz, "poles": 1..4 } or a list,
//        "notes": "A2 _ - E2+B2 x", "step": beats per token, "tempo": bpm } ] }
// In "notes" a token is a note name, several joined by "+" (a chord), "x" (the
// layer's own frequency), "_" (hold the previous note one more step) or "-" (rest).
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace zel {

enum class Wave { Sine, Square, Saw, Triangle, Noise };

struct Envelope {
    double attack = 0.0;
    double decay = 0.0;
    double sustain = 1.0;
    double release = 0.0;
    double curve = 1.0;  // 1 linear; larger falls faster at first (decay and release)
};

struct Sweep {
    double ratio = 1.0;  // end frequency / start frequency
    double time = -1.0;  // seconds; < 0: over the note's held length
    bool exponential = true;
};

struct Modulation {
    double rate = 0.0;   // Hz
    double depth = 0.0;  // vibrato: frequency ratio; tremolo: 0..1 of the level
};

struct FilterDesc {
    bool highpass = false;
    double cutoff = 1000.0;
    double to = -1.0;  // < 0: fixed cutoff; else swept exponentially over the layer
    int poles = 1;
};

struct NoteEvent {
    double start = 0.0;  // seconds
    double gate = 0.0;   // seconds held before the release
    std::vector<double> freqs;
};

struct LayerDesc {
    Wave wave = Wave::Sine;
    double freq = 440.0;
    double gain = 1.0;
    double duty = 0.5;
    Envelope envelope;
    Sweep sweep;
    Modulation vibrato;
    Modulation tremolo;
    std::vector<FilterDesc> filters;
    // A layer of a loop with no notes is a drone: it fills the loop, has no
    // envelope or sweep, and its rates are rounded to whole cycles per loop.
    bool continuous = false;
    std::vector<NoteEvent> events;
};

struct ClipDesc {
    bool loop = false;
    double length = -1.0;  // seconds; < 0: until the last layer has faded out
    double gain = 1.0;
    std::uint64_t seed = 1;
    std::vector<LayerDesc> layers;
};

// Frequency of a note name ("A4" = 440 Hz, "C#3", "Eb5"); false if malformed.
bool noteFrequency(const std::string& name, double& hz);

// Reads a description; false with a message ("layers[1].envelope.attack: ...").
bool parseClipDescription(const nlohmann::json& j, ClipDesc& out, std::string& err);
// Reads and parses a description file; the fault in err names the file.
bool readClipDescription(const std::string& file, ClipDesc& out, std::string& err);

}  // namespace zel
