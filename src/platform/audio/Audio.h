// The sound module: owns the output backend, the clips (synthesised from
// content/sounds/<name>.json on first use and kept by name) and the list of
// audio sources. Audio sources talk to it; game code talks to the sources.
//
// A voice given a clip not synthesised yet (a scene load binds every source's
// clip) does not wait for it: the clip is synthesised on a worker thread
// (Ahead.h) while the load goes on and the first frame is drawn, and joins its
// voice after that frame's drawing (step 7, after render). Until then the
// voice plays nothing, but a play asked for meanwhile is kept and starts at
// the join, and it counts as playing. The backend keeps its own copy of a
// clip it was given (OpenAL's buffer), so a synthesised clip drops its
// samples once they are handed over.
//
// Headless runs and tests use the recording null backend (record(),
// isClipPlaying()); a windowed run opens OpenAL on the device, and a device
// that cannot be opened means sound off: one log line, then every call is a
// no-op. At step 1 of each frame it advances the backend's clock, applies
// field changes made to sources since the last frame (a pitch written
// directly, a new clip name) and refreshes each source's play state.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/ClipDescription.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/WorldModule.h"

namespace zel {

template <class T>
class Ahead;
class AudioSource;
class OpenAlBackend;

class Audio final : public WorldModule {
public:
    // A null backend means sound off.
    Audio(World& world, std::unique_ptr<AudioBackend> backend);
    ~Audio() override;
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // The recording null backend (headless runs, tests).
    static std::unique_ptr<Audio> headless(World& world);
    // OpenAL on the named device (null: the default), or sound off with one log line.
    static std::unique_ptr<Audio> openDevice(World& world, const char* deviceName = nullptr);
    // What the runner adds: the null backend headless, the device otherwise.
    static Audio& install(World& world, bool headless);
    // The world's sound (installEngineModules installs it; sound off is still one).
    static Audio& of(World& world);

    bool soundOn() const { return backend_ != nullptr; }
    const char* backendName() const { return backend_ ? backend_->name() : "off"; }
    AudioBackend* backend() const { return backend_.get(); }
    // The backend as its own type, or null when it is another one.
    NullAudioBackend* recorder() const;
    OpenAlBackend* openAl() const;

    // --- clips ------------------------------------------------------------------
    // Where descriptions are read; default: <content dir of the scenes>/sounds.
    void setSoundsDir(std::string dir) { soundsDir_ = std::move(dir); }
    std::string soundsDir() const;
    // Reads and checks a description without rendering it (scene load checks
    // every source's clip this way). False with the fault in err.
    bool checkClip(std::string_view name, std::string* err = nullptr);
    // The clip, rendered on first ask (only described, without samples, for a
    // backend that makes no sound); null (and one log line) when it cannot be made.
    // Waits for it when it is being synthesised on a worker. Its samples are
    // dropped (its length kept) once a backend that copies them has them.
    const AudioClip* clip(std::string_view name);
    // A clip made in code under its own name (tests, tools). A clip it replaces
    // stays alive for the sources that hold it.
    const AudioClip* addClip(std::shared_ptr<AudioClip> clip);

    // --- what is playing ----------------------------------------------------------
    // The null backend's record of calls; empty with any other backend.
    const std::vector<AudioEvent>& record() const;
    void clearRecord();
    bool isClipPlaying(std::string_view clipName) const;
    // By the source's object path ("/Sound/engine") or, failing that, its object's name.
    bool isSourcePlaying(std::string_view source) const;
    const std::vector<AudioSource*>& sources() const { return sources_; }
    // {"backend": ..., "plays": {clip: count}} for the run report.
    void writeReport(nlohmann::json& out) const;

    void frameStart(World& world) override;
    void afterRender(World& world) override;

private:
    friend class AudioSource;
    struct ClipEntry {
        std::string error;  // non-empty: this name cannot be made
        ClipDesc desc;
        bool parsed = false;
        std::shared_ptr<AudioClip> clip;
        std::shared_ptr<Ahead<std::shared_ptr<AudioClip>>> ahead;  // being synthesised
    };
    ClipEntry& entry(std::string_view name);
    // Starts synthesising the clip on a worker (when it has to be and is not yet).
    bool synthesiseAhead(ClipEntry& e, std::string_view name);
    // Voices waiting for their clip get it (and a play asked for meanwhile):
    // every one, or on a device playing in real time those whose clip is made.
    void joinPending();
    // Whether taking the clip waits for nothing (made, or never started ahead).
    bool clipMade(std::string_view name);

    void attach(AudioSource& s);
    void detach(AudioSource& s);
    void start(AudioSource& s);
    void halt(AudioSource& s);
    void push(AudioSource& s);
    void bindClip(AudioSource& s);
    bool voicePlaying(const AudioSource& s) const;

    World& world_;
    std::unique_ptr<AudioBackend> backend_;
    std::string soundsDir_;
    std::map<std::string, ClipEntry, std::less<>> clips_;
    std::vector<std::shared_ptr<AudioClip>> retired_;
    std::vector<AudioSource*> sources_;
    std::vector<AudioSource*> pending_;  // voices whose clip is being synthesised
};

}  // namespace zel
