// The sound module: backends, the clip cache and the sources' voices.
#include "platform/audio/Audio.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipSynth.h"
#include "platform/audio/OpenAlBackend.h"
#include "platform/core/Ahead.h"
#include "platform/core/ContentJson.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"

namespace zel {

// The backend may be null, which means sound off: attach then makes no voice, and a source whose
// voice_ is 0 is skipped by push, start, halt and voicePlaying.
Audio::Audio(World& world, std::unique_ptr<AudioBackend> backend) : world_(world), backend_(std::move(backend)) {}

Audio::~Audio() {
    // Sources normally go first (the World frees objects before modules).
    for (AudioSource* s : sources_) {
        // A source that outlives the module must not call detach on it from its own destructor, so
        // its pointer is cleared here.
        s->audio_ = nullptr;
        s->voice_ = 0;
    }
}

Audio& Audio::of(World& world) { return world.requireModule<Audio>(); }

std::unique_ptr<Audio> Audio::headless(World& world) {
    return std::make_unique<Audio>(world, std::make_unique<NullAudioBackend>());
}

std::unique_ptr<Audio> Audio::openDevice(World& world, const char* deviceName) {
    std::string err;
    std::unique_ptr<AudioBackend> backend = OpenAlBackend::openDevice(deviceName, err);
    // The module is built even without a backend, so callers of of() still find one.
    if (!backend) Log::debug("audio: sound off (" + err + ")");
    return std::make_unique<Audio>(world, std::move(backend));
}

Audio& Audio::install(World& world, bool headless) {
    auto audio = headless ? Audio::headless(world) : Audio::openDevice(world);
    // Taken before the move: ownership passes to the world, but the object stays where it is.
    Audio& ref = *audio;
    world.addModule(std::move(audio));
    return ref;
}

// Also null with sound off, since a dynamic_cast of a null pointer gives null.
NullAudioBackend* Audio::recorder() const { return dynamic_cast<NullAudioBackend*>(backend_.get()); }
OpenAlBackend* Audio::openAl() const { return dynamic_cast<OpenAlBackend*>(backend_.get()); }

// --- clips ----------------------------------------------------------------------

std::string Audio::soundsDir() const {
    return soundsDir_.empty() ? world_.scenes().contentDir() + "/sounds" : soundsDir_;
}

// Reads each name's description once and keeps the outcome, failures included, so a file changed
// on disk or a later setSoundsDir does not affect a name already asked for.
Audio::ClipEntry& Audio::entry(std::string_view name) {
    auto it = clips_.find(name);
    if (it != clips_.end()) return it->second;
    ClipEntry& e = clips_[std::string(name)];
    // A clip name comes from content: it names a file inside the sounds folder only.
    if (!isContentName(name)) e.error = "clip name \"" + cutForMessage(name) + "\": expected a sound name";
    else readClipDescription(soundsDir() + "/" + std::string(name) + ".json", e.desc, e.error);
    e.parsed = e.error.empty();
    return e;
}

bool Audio::checkClip(std::string_view name, std::string* err) {
    ClipEntry& e = entry(name);
    if (err) *err = e.error;
    return e.error.empty();
}

const AudioClip* Audio::clip(std::string_view name) {
    ClipEntry& e = entry(name);
    if (!e.error.empty()) {
        Log::errorOnce("audio.clip." + std::string(name), "audio: " + e.error);
        return nullptr;
    }
    if (e.clip || !e.parsed) return e.clip.get();
    if (backend_ && !backend_->needsSamples()) {
        e.clip = describeClip(e.desc, std::string(name));
        return e.clip.get();
    }
    e.clip = e.ahead ? e.ahead->take() : renderClip(e.desc, std::string(name));
    e.ahead.reset();
    // The device buffer is the copy that plays; ours would only take room.
    if (backend_ && backend_->keepCopy(*e.clip)) e.clip->dropSamples();
    return e.clip.get();
}

bool Audio::synthesiseAhead(ClipEntry& e, std::string_view name) {
    if (e.ahead) return true;
    if (e.clip || !e.parsed || !backend_ || !backend_->needsSamples()) return false;
    // The job holds copies of what it reads, so it outlives this module safely.
    e.ahead = Ahead<std::shared_ptr<AudioClip>>::start(
        [desc = e.desc, n = std::string(name)] { return renderClip(desc, n); }, AheadWhen::Later);
    return true;
}

const AudioClip* Audio::addClip(std::shared_ptr<AudioClip> clip) {
    ClipEntry& e = clips_[clip->name];
    // Voices may still hold the raw pointer to the old clip, so it is kept alive. Sources bound to
    // this name stay on it, because push rebinds only when the name changes.
    if (e.clip) retired_.push_back(std::move(e.clip));
    // Also wipes an earlier error, so a name that failed to load becomes usable.
    e = ClipEntry{};
    e.clip = std::move(clip);
    return e.clip.get();
}

// --- sources --------------------------------------------------------------------

void Audio::attach(AudioSource& s) {
    // A second attach would otherwise create a second voice and lose the first.
    if (std::find(sources_.begin(), sources_.end(), &s) != sources_.end()) return;
    sources_.push_back(&s);
    s.label_ = objectPath(&s.gameObject());
    if (!backend_) return;
    // Records what createVoice is given, so the next push sends only later changes.
    s.applied_ = VoiceSettings{s.volume, s.pitch, s.loop};
    s.voice_ = backend_->createVoice(s.label_, s.applied_);
    bindClip(s);
}

void Audio::detach(AudioSource& s) {
    std::erase(sources_, &s);
    std::erase(pending_, &s);
    s.clipPending_ = s.playPending_ = false;
    if (backend_ && s.voice_) backend_->destroyVoice(s.voice_);
    s.voice_ = 0;
    s.audio_ = nullptr;
    s.playing = false;
}

void Audio::bindClip(AudioSource& s) {
    // A new clip stops the voice, also one that waited for its clip.
    s.boundClip_ = s.clip;
    s.playPending_ = false;
    if (s.clipPending_) std::erase(pending_, &s);
    s.clipPending_ = false;
    if (!s.clip.empty()) {
        ClipEntry& e = entry(s.clip);
        if (e.error.empty() && synthesiseAhead(e, s.clip)) {
            s.clipPending_ = true;
            pending_.push_back(&s);
            s.clipData_ = nullptr;
            backend_->setClip(s.voice_, nullptr);
            return;
        }
    }
    s.clipData_ = s.clip.empty() ? nullptr : clip(s.clip);
    backend_->setClip(s.voice_, s.clipData_);
}

void Audio::joinPending() {
    // A device rendered to order waits here for every clip (clip() waits for a
    // job still running, or runs one no worker reached), so a run sounds the
    // same each time. A device playing in real time takes only the clips made
    // by now: the frame is not held for the rest, which join at a later frame
    // (a scene's first frame is shown without waiting for its sounds, which
    // start a few frames in). Binding adds nothing to the list: each clip
    // taken is made.
    bool waitForEach = !backend_->playsInRealTime();
    std::erase_if(pending_, [&](AudioSource* s) {
        if (!waitForEach && !clipMade(s->boundClip_)) return false;
        s->clipPending_ = false;
        s->clipData_ = clip(s->boundClip_);
        backend_->setClip(s->voice_, s->clipData_);
        if (s->playPending_) backend_->play(s->voice_);
        s->playPending_ = false;
        s->playing = backend_->isPlaying(s->voice_);
        return true;
    });
}

bool Audio::clipMade(std::string_view name) {
    ClipEntry& e = entry(name);
    return e.clip || !e.ahead || e.ahead->done();
}

// Sends only what differs from the last values sent, which is how fields written directly get
// noticed. With pitch going from 1.0 to 1.5, setPitch is called once with 1.5; the next push finds
// them equal.
void Audio::push(AudioSource& s) {
    if (!s.voice_) return;
    // Setting a clip stops the voice, so a new name silences the source until it is started again.
    if (s.clip != s.boundClip_) bindClip(s);
    if (s.volume != s.applied_.volume) backend_->setVolume(s.voice_, s.applied_.volume = s.volume);
    if (s.pitch != s.applied_.pitch) backend_->setPitch(s.voice_, s.applied_.pitch = s.pitch);
    if (s.loop != s.applied_.loop) backend_->setLoop(s.voice_, s.applied_.loop = s.loop);
}

void Audio::start(AudioSource& s) {
    if (!s.voice_) return;
    push(s);
    if (s.clipPending_) s.playPending_ = true;
    else backend_->play(s.voice_);
    s.playing = voicePlaying(s);
}

void Audio::halt(AudioSource& s) {
    if (!s.voice_) return;
    s.playPending_ = false;
    backend_->stop(s.voice_);
    s.playing = false;
}

bool Audio::voicePlaying(const AudioSource& s) const {
    return s.voice_ && (s.clipPending_ ? s.playPending_ : backend_->isPlaying(s.voice_));
}

void Audio::frameStart(World& world) {
    if (!backend_) return;
    // The clock moves before the loop, and push comes before the query, so playing reflects this
    // frame's time and a voice stopped by a new clip.
    backend_->update(world.clock().realTime());
    for (AudioSource* s : sources_) {
        push(*s);
        s->playing = voicePlaying(*s);
    }
}

void Audio::afterRender(World&) {
    if (!pending_.empty()) joinPending();
}

// --- what is playing ------------------------------------------------------------

const std::vector<AudioEvent>& Audio::record() const {
    static const std::vector<AudioEvent> kNone;
    NullAudioBackend* r = recorder();
    return r ? r->events() : kNone;
}

void Audio::clearRecord() {
    if (NullAudioBackend* r = recorder()) r->clear();
}

bool Audio::isClipPlaying(std::string_view clipName) const {
    // Compares the clip the voice holds, not the field, which may have been rewritten since the
    // last push.
    for (const AudioSource* s : sources_)
        if (s->boundClip_ == clipName && voicePlaying(*s)) return true;
    return false;
}

bool Audio::isSourcePlaying(std::string_view source) const {
    bool byPath = !source.empty() && source.front() == '/';
    for (const AudioSource* s : sources_) {
        // A path is matched against the label taken at attach, a plain name against the object's
        // current name. If several objects share the name, one playing is enough.
        bool match = byPath ? s->label_ == source : s->gameObject().name() == source;
        if (match && voicePlaying(*s)) return true;
    }
    return false;
}

void Audio::writeReport(nlohmann::json& out) const {
    out["backend"] = backendName();
    nlohmann::json plays = nlohmann::json::object();
    for (const AudioEvent& e : record())
        if (e.kind == AudioEventKind::Play && !e.clip.empty()) {
            std::string clip(e.clip);
            plays[clip] = plays.value(clip, 0) + 1;
        }
    out["plays"] = plays;
}

}  // namespace zel
