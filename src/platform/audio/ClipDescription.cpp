// Reading sound descriptions: every key is known, every number is range
// checked, and each fault names the path of the value that is wrong.
#include "platform/audio/ClipDescription.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <sstream>

#include "platform/core/ContentJson.h"

namespace zel {

namespace {

using nlohmann::json;

// Upper limit for the clip length, a layer's start and length, envelope and sweep times, and the
// start of a note in a note line.
constexpr double kMaxSeconds = 120.0;
// Counts a description may hold: each is work (and memory) when it is rendered.
constexpr std::size_t kMaxLayers = 64;
constexpr std::size_t kMaxFilters = 8;  // per layer
constexpr int kMaxNoteTokens = 4096;    // per layer's "notes"

// Checks values and puts the fault text in the caller's err. Each check returns true to go on and
// false after writing err, so callers chain them with && or || and stop at the first fault. Going
// on after a failure could overwrite the message.
struct Reader {
    std::string& err;

    bool fail(const std::string& path, const std::string& what) {
        err = path + ": " + what;
        return false;
    }
    // Goes first for each object: it also proves that j is an object, and the later j["name"]
    // lookups throw on other types.
    bool onlyKeys(const json& j, const std::string& path, std::initializer_list<const char*> keys) {
        if (!j.is_object()) return fail(path, "expected an object, got " + describeJson(j));
        for (const auto& [key, value] : j.items()) {
            bool known = false;
            for (const char* k : keys) known = known || key == k;
            if (!known) return fail(path, "unknown key \"" + key + "\"");
        }
        return true;
    }
    // Leaves out untouched when the key is absent, so what the caller put there is the default. A
    // caller that starts it at -1, with a range from 0 or above, can tell afterwards whether a
    // value was given.
    bool number(const json& j, const char* key, const std::string& path, double lo, double hi, double& out) {
        auto it = j.find(key);
        if (it == j.end()) return true;  // keeps the default
        const json& value = *it;
        std::string at = path.empty() ? key : path + "." + key;
        if (!value.is_number()) return fail(at, "expected a number, got " + describeJson(value));
        double v = value.get<double>();
        // Written as a negated range test so that NaN, which fails both comparisons, is refused
        // too.
        if (!(v >= lo && v <= hi)) {
            std::ostringstream s;
            s << "expected a number from " << lo << " to " << hi << ", got " << v;
            return fail(at, s.str());
        }
        out = v;
        return true;
    }
    bool text(const json& j, const char* key, const std::string& path, std::string& out) {
        auto it = j.find(key);
        if (it == j.end()) return true;
        if (!it->is_string()) return fail(path + "." + key, "expected a string, got " + describeJson(*it));
        out = it->get<std::string>();
        return true;
    }
};

bool parseWave(const std::string& s, Wave& w) {
    static const std::pair<const char*, Wave> kWaves[] = {{"sine", Wave::Sine},
                                                          {"square", Wave::Square},
                                                          {"saw", Wave::Saw},
                                                          {"triangle", Wave::Triangle},
                                                          {"noise", Wave::Noise}};
    for (const auto& [name, wave] : kWaves)
        if (s == name) {
            w = wave;
            return true;
        }
    return false;
}

// Keys left out keep the Envelope defaults. The curve must stay above 0: it is an exponent in the
// synthesiser, and 0 would hold the level at 1 to the end of the decay.
bool parseEnvelope(Reader& r, const json& j, const std::string& path, Envelope& e) {
    return r.onlyKeys(j, path, {"attack", "decay", "sustain", "release", "curve"}) &&
           r.number(j, "attack", path, 0, kMaxSeconds, e.attack) &&
           r.number(j, "decay", path, 0, kMaxSeconds, e.decay) && r.number(j, "sustain", path, 0, 1, e.sustain) &&
           r.number(j, "release", path, 0, kMaxSeconds, e.release) && r.number(j, "curve", path, 0.1, 10, e.curve);
}

// The time keeps its -1 when left out, which means the note's held length; the range starts at 0,
// so content cannot write that mark itself. The ratio stays above 0 to keep frequencies positive:
// 2 ends an octave up, 0.5 an octave down.
bool parseSweep(Reader& r, const json& j, const std::string& path, Sweep& s) {
    std::string shape = "exp";
    if (!r.onlyKeys(j, path, {"ratio", "time", "shape"}) || !r.number(j, "ratio", path, 0.01, 100, s.ratio) ||
        !r.number(j, "time", path, 0, kMaxSeconds, s.time) || !r.text(j, "shape", path, shape))
        return false;
    if (shape != "exp" && shape != "linear") return r.fail(path + ".shape", "expected \"exp\" or \"linear\"");
    s.exponential = shape == "exp";
    return true;
}

// Both callers pass a maxDepth of 1, which keeps the results from turning negative: vibrato scales
// the frequency by 1 + depth * sine, and tremolo lowers the gain to 1 - depth.
bool parseModulation(Reader& r, const json& j, const std::string& path, double maxDepth, Modulation& m) {
    return r.onlyKeys(j, path, {"rate", "depth"}) && r.number(j, "rate", path, 0, 200, m.rate) &&
           r.number(j, "depth", path, 0, maxDepth, m.depth);
}

bool parseFilter(Reader& r, const json& j, const std::string& path, FilterDesc& f) {
    std::string type;
    double poles = 1;
    if (!r.onlyKeys(j, path, {"type", "cutoff", "to", "poles"}) || !r.text(j, "type", path, type) ||
        !r.number(j, "cutoff", path, 10, 20000, f.cutoff) || !r.number(j, "to", path, 10, 20000, f.to) ||
        !r.number(j, "poles", path, 1, 4, poles))
        return false;
    if (type != "lowpass" && type != "highpass") return r.fail(path + ".type", "expected \"lowpass\" or \"highpass\"");
    // FilterDesc already holds a cutoff of 1000 and number() accepts a missing key, so the key
    // itself has to be looked up.
    if (j.find("cutoff") == j.end()) return r.fail(path, "a filter needs a \"cutoff\"");
    f.highpass = type == "highpass";
    // The cast drops the fraction, so 2.7 gives 2 poles. The range check above keeps the count
    // within the four filter states that applyFilter holds.
    f.poles = static_cast<int>(poles);
    return true;
}

// One token of a note line: a chord of note names, "x" (the layer's frequency).
bool parseChord(const std::string& token, double layerFreq, std::vector<double>& freqs) {
    freqs.clear();
    if (token == "x") {
        freqs.push_back(layerFreq);
        return true;
    }
    std::size_t from = 0;
    // The test is <= so that a trailing "+" is seen: "C4+" leaves from at 3, the token's size, and
    // noteFrequency then refuses the empty name. "E2+B2" yields "E2", moves from to 3 and yields
    // "B2".
    while (from <= token.size()) {
        std::size_t plus = token.find('+', from);
        std::string name = token.substr(from, plus == std::string::npos ? std::string::npos : plus - from);
        double hz = 0;
        if (!noteFrequency(name, hz)) return false;
        freqs.push_back(hz);
        if (plus == std::string::npos) break;
        from = plus + 1;
    }
    return true;
}

// Turns a note line into events on a fixed time grid. l.freq must be final by now, as "x" copies
// it, and l.events must start empty so that "_" refers to a note of this line.
bool parseNotes(Reader& r, const json& j, const std::string& path, double clipTempo, LayerDesc& l) {
    std::string line;
    double tempo = clipTempo, step = 0.5;
    if (!r.text(j, "notes", path, line) || !r.number(j, "tempo", path, 20, 400, tempo) ||
        !r.number(j, "step", path, 1.0 / 64, 64, step))
        return false;
    // The time of one token: half a beat at tempo 120 is 0.5 * 60 / 120 = 0.25 s.
    const double stepSeconds = step * 60.0 / tempo;
    std::istringstream in(line);
    std::string token;
    int index = 0;
    // Rests and holds advance index too, so it gives the position on the grid. With 0.25 s steps
    // "A2 _ - E2" gives A2 at 0 held for 0.5 s, and E2 at 3 * 0.25 = 0.75 s.
    for (; in >> token; ++index) {
        if (index >= kMaxNoteTokens)
            return r.fail(path + ".notes", "more than " + std::to_string(kMaxNoteTokens) + " notes");
        if (token == "-") continue;
        if (token == "_") {
            if (l.events.empty()) return r.fail(path + ".notes", "\"_\" holds a note, but none came before it");
            l.events.back().gate += stepSeconds;
            continue;
        }
        NoteEvent e;
        e.start = index * stepSeconds;
        e.gate = stepSeconds;
        if (!parseChord(token, l.freq, e.freqs))
            return r.fail(path + ".notes", "token " + std::to_string(index + 1) + " \"" + token +
                                               "\": expected a note (A4, C#3, Eb5, C4+E4), x, _ or -");
        if (e.start > kMaxSeconds)
            return r.fail(path + ".notes", "the notes run past " + std::to_string(kMaxSeconds) + " s");
        l.events.push_back(std::move(e));
    }
    // Catches an empty or blank line. A line of rests has an index above 0 and passes without
    // events.
    if (index == 0) return r.fail(path + ".notes", "no notes");
    return true;
}

bool parseFilters(Reader& r, const json& f, const std::string& path, LayerDesc& l) {
    // A single filter object is wrapped in a list so both forms are read by the same loop. The
    // fault path gets an index just for a real list: "filter[1]" against "filter".
    const json list = f.is_array() ? f : json::array({f});
    if (list.size() > kMaxFilters) return r.fail(path, "at most " + std::to_string(kMaxFilters) + " filters");
    for (std::size_t i = 0; i < list.size(); ++i) {
        FilterDesc fd;
        std::string at = path;
        if (f.is_array()) at.append("[").append(std::to_string(i)).append("]");
        if (!parseFilter(r, list[i], at, fd)) return false;
        l.filters.push_back(fd);
    }
    return true;
}

// What the layer sounds like: wave, pitch, level and its shaping.
bool parseVoice(Reader& r, const json& j, const std::string& path, LayerDesc& l) {
    std::string wave = "sine", note;
    if (!r.text(j, "wave", path, wave) || !r.number(j, "freq", path, 1, 20000, l.freq) ||
        !r.text(j, "note", path, note) || !r.number(j, "gain", path, 0, 4, l.gain) ||
        !r.number(j, "duty", path, 0.01, 0.99, l.duty))
        return false;
    if (!parseWave(wave, l.wave))
        return r.fail(path + ".wave", "expected sine, square, saw, triangle or noise, got \"" + wave + "\"");
    // A note name wins over "freq" when both are given: freq 200 with note A4 ends at 440.
    if (!note.empty() && !noteFrequency(note, l.freq)) return r.fail(path + ".note", "expected a note name like A4");
    // contains() must come first: indexing a const json with a missing key is undefined behaviour.
    if (j.contains("envelope") && !parseEnvelope(r, j["envelope"], path + ".envelope", l.envelope)) return false;
    if (j.contains("sweep") && !parseSweep(r, j["sweep"], path + ".sweep", l.sweep)) return false;
    if (j.contains("vibrato") && !parseModulation(r, j["vibrato"], path + ".vibrato", 1, l.vibrato)) return false;
    if (j.contains("tremolo") && !parseModulation(r, j["tremolo"], path + ".tremolo", 1, l.tremolo)) return false;
    return !j.contains("filter") || parseFilters(r, j["filter"], path + ".filter", l);
}

// When the layer sounds: its notes, a drone filling a loop, or one held note.
bool parseTiming(Reader& r, const json& j, const std::string& path, const ClipDesc& clip, double tempo, LayerDesc& l) {
    const bool timed = j.contains("start") || j.contains("length");
    if (j.contains("notes")) {
        if (timed) return r.fail(path, "a layer with notes takes its timing from them (no start or length)");
        if (!parseNotes(r, j, path, tempo, l)) return false;
        // A line of rests only is a silent layer: it has no last note to check.
        if (clip.loop && !l.events.empty() && l.events.back().start >= clip.length - 1e-9)
            return r.fail(path + ".notes", "the notes run past the end of the loop");
        return true;
    }
    if (j.contains("step") || j.contains("tempo")) return r.fail(path, "\"step\" and \"tempo\" need \"notes\"");
    if (clip.loop) {
        if (timed || j.contains("envelope") || j.contains("sweep"))
            return r.fail(path, "a loop layer without notes is a steady drone: no envelope, sweep, start or length");
        l.continuous = true;
        return true;
    }
    // length starts below its allowed range, so a negative value afterwards means the key was
    // missing. A length of 0 is accepted and gives a note that goes straight to its release.
    double start = 0, length = -1;
    if (!r.number(j, "start", path, 0, kMaxSeconds, start) || !r.number(j, "length", path, 0, kMaxSeconds, length))
        return false;
    if (length < 0) return r.fail(path, "a one-shot layer needs a \"length\" (seconds held) or \"notes\"");
    l.events.push_back({start, length, {l.freq}});
    return true;
}

// parseVoice has to run before parseTiming, because "x" tokens and the one-shot event both copy
// the frequency it sets.
bool parseLayer(Reader& r, const json& j, const std::string& path, const ClipDesc& clip, double tempo, LayerDesc& l) {
    return r.onlyKeys(j, path,
                      {"wave", "freq", "note", "gain", "duty", "start", "length", "envelope", "sweep", "vibrato",
                       "tremolo", "filter", "notes", "step", "tempo"}) &&
           parseVoice(r, j, path, l) && parseTiming(r, j, path, clip, tempo, l);
}

}  // namespace

bool noteFrequency(const std::string& name, double& hz) {
    static const int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (name.size() < 2) return false;
    char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') return false;
    int semitone = kSemitone[letter - 'A'];
    std::size_t i = 1;
    if (name[i] == '#') {
        ++semitone;
        ++i;
    } else if (name[i] == 'b') {
        // The semitone may leave 0..11 and still come out right: Cb4 gives -1, then midi 5 * 12 -
        // 1 = 59, the same as B3.
        --semitone;
        ++i;
    }
    if (i >= name.size()) return false;
    bool negative = name[i] == '-';
    if (negative) ++i;
    // The octave is exactly one digit, so "A10" is refused. The length test comes first and keeps
    // name[i] from being read past the end for a name such as "A-".
    if (i + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[i]))) return false;
    int octave = (name[i] - '0') * (negative ? -1 : 1);
    // Octave -1 starts at 0 in MIDI numbering, hence the + 1. A4 gives 5 * 12 + 9 = 69, the
    // reference for 440 Hz; 12 more doubles the frequency, so A5 gives 880.
    int midi = (octave + 1) * 12 + semitone;
    hz = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
    return true;
}

bool parseClipDescription(const json& j, ClipDesc& out, std::string& err) {
    Reader r{err};
    // Clears what an earlier call left. After a failure out may be partly filled, so its contents
    // count just when the result is true.
    out = ClipDesc{};
    if (!r.onlyKeys(j, "description", {"loop", "length", "beats", "tempo", "gain", "seed", "layers"})) return false;
    double tempo = 120, beats = -1, seed = 1;
    if (auto it = j.find("loop"); it != j.end()) {
        if (!it->is_boolean()) return r.fail("loop", "expected true or false");
        out.loop = it->get<bool>();
    }
    if (!r.number(j, "length", "", 0.001, kMaxSeconds, out.length) || !r.number(j, "beats", "", 0.25, 1024, beats) ||
        !r.number(j, "tempo", "", 20, 400, tempo) || !r.number(j, "gain", "", 0, 4, out.gain) ||
        !r.number(j, "seed", "", 0, 4294967295.0, seed))
        return false;
    if (beats > 0 && out.length > 0) return r.fail("beats", "give either \"length\" or \"beats\", not both");
    if (beats > 0) out.length = beats * 60.0 / tempo;
    if (out.loop && out.length <= 0) return r.fail("loop", "a loop needs a \"length\" or \"beats\"");
    // A "length" was range checked already; this catches beats, such as 1024 at tempo 20, which
    // last 3072 s.
    if (out.length > kMaxSeconds) return r.fail("beats", "longer than " + std::to_string(kMaxSeconds) + " s");
    out.seed = static_cast<std::uint64_t>(seed);
    static const json kNone;
    const json& layers = j.contains("layers") ? j["layers"] : kNone;
    if (!layers.is_array() || layers.empty()) return r.fail("layers", "expected a list of at least one layer");
    if (layers.size() > kMaxLayers) return r.fail("layers", "at most " + std::to_string(kMaxLayers) + " layers");
    for (std::size_t i = 0; i < layers.size(); ++i) {
        LayerDesc l;
        // out must have its final loop flag and length here, since parseTiming reads both; tempo
        // is the default for note lines.
        if (!parseLayer(r, layers[i], "layers[" + std::to_string(i) + "]", out, tempo, l)) return false;
        out.layers.push_back(std::move(l));
    }
    return true;
}

bool readClipDescription(const std::string& file, ClipDesc& out, std::string& err) {
    std::string text;
    if (!readCappedFile(file, kMaxContentBytes, text, err)) {
        // Rewords one fault, recognised by the ending of its message; other faults from
        // readCappedFile pass through as they are.
        if (err.ends_with("cannot be read")) err = file + ": no such sound description";
        return false;
    }
    json j;
    if (!parseCappedJson(text, j, err)) {
        err = file + ": not valid JSON (" + err + ")";
        return false;
    }
    if (parseClipDescription(j, out, err)) return true;
    err = file + ": " + err;
    return false;
}

}  // namespace zel
