// AudioSource: the behaviour side. The Audio module does the talking to the
// backend; without a module (a bare World) or with sound off, every call is a
// no-op.
#include "platform/audio/AudioSource.h"

#include "platform/audio/Audio.h"
#include "platform/core/BehaviourRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace zel {

void AudioSource::describe(ClassInfo<AudioSource>& info) {
    FIELD(info, AudioSource, clip);
    FIELD(info, AudioSource, volume);
    FIELD(info, AudioSource, pitch);
    FIELD(info, AudioSource, loop);
    FIELD(info, AudioSource, playOnEnable);
    // Registered as state because the module overwrites it each frame from the backend.
    STATE(info, AudioSource, playing);
    METHOD(info, AudioSource, play);
    METHOD(info, AudioSource, stop);
    METHOD(info, AudioSource, setVolume);
    METHOD(info, AudioSource, setPitch);
    METHOD(info, AudioSource, setLoop);
}

AudioSource::~AudioSource() {
    // Covers a source destroyed without onDestroy; after a detach audio_ is null and this does
    // nothing.
    if (audio_) audio_->detach(*this);
}

void AudioSource::onWake() {
    audio_ = &Audio::of(world());
    // The voice is created from the fields as they are now, and must exist before onEnable can
    // start it.
    audio_->attach(*this);
}

void AudioSource::onEnable() {
    if (playOnEnable && audio_) audio_->start(*this);
}

void AudioSource::onDisable() {
    // The voice is kept, so enabling again can start it, from the beginning and only with
    // playOnEnable.
    if (audio_) audio_->halt(*this);
}

void AudioSource::onDestroy() {
    if (audio_) audio_->detach(*this);
}

void AudioSource::play() {
    // Ignored while the source is inactive or disabled; it is not remembered for later.
    if (audio_ && isActiveAndEnabled()) audio_->start(*this);
}

void AudioSource::stop() {
    if (audio_) audio_->halt(*this);
}

// Asks the backend directly, as the playing field can be as old as the last frame start.
bool AudioSource::isPlaying() const { return audio_ && audio_->voicePlaying(*this); }

void AudioSource::setVolume(float v) {
    // The field is set first because push compares it with the value last sent. Pushing now avoids
    // waiting for the next frame start.
    volume = v;
    if (audio_) audio_->push(*this);
}

void AudioSource::setPitch(float p) {
    pitch = p;
    if (audio_) audio_->push(*this);
}

void AudioSource::setLoop(bool on) {
    loop = on;
    if (audio_) audio_->push(*this);
}

std::string AudioSource::contentFault() const {
    // Written as a negated range so that NaN, which fails every comparison, is refused too. 0 and
    // 1 pass, 1.2 does not.
    if (!(volume >= 0.0f && volume <= 1.0f)) return "volume: expected 0 to 1, got " + std::to_string(volume);
    if (!(pitch > 0.0f)) return "pitch: expected a number above 0, got " + std::to_string(pitch);
    // No clip is valid content: the source is just silent.
    if (clip.empty()) return {};
    std::string err;
    if (!Audio::of(gameObject().world()).checkClip(clip, &err)) return "clip: " + err;
    return {};
}

void registerAudioBehaviours() { BehaviourRegistry::add<AudioSource>("AudioSource"); }

}  // namespace zel
