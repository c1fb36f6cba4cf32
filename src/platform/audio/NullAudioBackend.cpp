// Recording null backend: play state without sound, and the record of calls.
#include "platform/audio/NullAudioBackend.h"

#include "platform/audio/AudioClip.h"

namespace zel {

// Simulates voices against the clock passed to update(): play() rewinds a voice and starts it, and
// update() moves its position on and ends or wraps it at the clip's end. Play, stop, volume, pitch
// and loop calls on a live voice also append an event, stamped with the time of the latest update.
// Voices and events hold views into one set of interned names. An id that names no live voice is
// ignored.
const char* audioEventName(AudioEventKind k) {
    switch (k) {
        case AudioEventKind::Play: return "play";
        case AudioEventKind::Stop: return "stop";
        case AudioEventKind::Volume: return "volume";
        case AudioEventKind::Pitch: return "pitch";
        case AudioEventKind::Loop: return "loop";
    }
    return "?";
}

NullAudioBackend::Voice* NullAudioBackend::find(VoiceId v) {
    // Ids are slot + 1, so 0 is no voice. A destroyed slot is still in range and is turned away by
    // its used flag.
    if (v == 0 || v > voices_.size() || !voices_[v - 1].used) return nullptr;
    return &voices_[v - 1];
}

const NullAudioBackend::Voice* NullAudioBackend::find(VoiceId v) const {
    return const_cast<NullAudioBackend*>(this)->find(v);
}

VoiceId NullAudioBackend::createVoice(const std::string& label, const VoiceSettings& settings) {
    // Room for a good stretch of play taken at once, so the record seldom grows in a frame.
    if (events_.capacity() == 0) events_.reserve(4096);
    // The lowest free slot is taken first, so ids come back: with voice 2 of 3 destroyed, the next
    // voice is 2 again.
    std::size_t slot = 0;
    while (slot < voices_.size() && voices_[slot].used) ++slot;
    if (slot == voices_.size()) voices_.emplace_back();
    voices_[slot] = Voice{true, intern(label), nullptr, {}, settings, false, 0};
    return static_cast<VoiceId>(slot + 1);
}

void NullAudioBackend::destroyVoice(VoiceId v) {
    if (Voice* voice = find(v)) *voice = Voice{};
}

void NullAudioBackend::setClip(VoiceId v, const AudioClip* clip) {
    if (Voice* voice = find(v)) {
        // Only the pointer is kept, and play() and update() read through it, so the clip must
        // outlive its use here.
        voice->clip = clip;
        voice->clipName = clip ? intern(clip->name) : std::string_view();
        voice->playing = false;
    }
}

void NullAudioBackend::play(VoiceId v) {
    Voice* voice = find(v);
    if (!voice) return;
    record(AudioEventKind::Play, *voice, 0);
    voice->position = 0;
    // A missing or empty clip is recorded but does not play, so update() can use the clip and
    // divide by its length.
    voice->playing = voice->clip && voice->clip->frames() > 0;
}

void NullAudioBackend::stop(VoiceId v) {
    Voice* voice = find(v);
    if (!voice) return;
    record(AudioEventKind::Stop, *voice, 0);
    voice->playing = false;
}

void NullAudioBackend::setVolume(VoiceId v, float volume) {
    if (Voice* voice = find(v)) {
        voice->settings.volume = volume;
        record(AudioEventKind::Volume, *voice, volume);
    }
}

void NullAudioBackend::setPitch(VoiceId v, float pitch) {
    if (Voice* voice = find(v)) {
        voice->settings.pitch = pitch;
        record(AudioEventKind::Pitch, *voice, pitch);
    }
}

void NullAudioBackend::setLoop(VoiceId v, bool loop) {
    if (Voice* voice = find(v)) {
        voice->settings.loop = loop;
        record(AudioEventKind::Loop, *voice, loop ? 1.0f : 0.0f);
    }
}

bool NullAudioBackend::isPlaying(VoiceId v) const {
    const Voice* voice = find(v);
    return voice && voice->playing;
}

void NullAudioBackend::update(double realTime) {
    double elapsed = realTime - now_;
    now_ = realTime;
    if (elapsed <= 0) return;
    for (Voice& v : voices_) {
        if (!v.used || !v.playing) continue;
        double frames = static_cast<double>(v.clip->frames());
        // Counted in clip frames: 0.5 s at 44100 Hz and pitch 2 adds 44100. A pitch of 0 or less
        // holds the position.
        v.position += elapsed * v.clip->sampleRate * (v.settings.pitch > 0 ? v.settings.pitch : 0.0);
        if (v.position < frames) continue;
        // Drops all whole passes at once: position 250 in a 100-frame clip becomes 50.
        if (v.settings.loop) v.position -= frames * static_cast<double>(static_cast<long long>(v.position / frames));
        else v.playing = false;
    }
}

void NullAudioBackend::record(AudioEventKind kind, const Voice& voice, float value) {
    // Dropping half at a time keeps the costly shift of the remaining events rare.
    if (events_.size() >= kMaxEvents)
        events_.erase(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(kMaxEvents / 2));
    events_.push_back({kind, voice.label, voice.clipName, value, now_});
}

std::string_view NullAudioBackend::intern(std::string_view text) {
    auto it = names_.find(text);
    // Set nodes never move, so views handed out earlier survive later inserts.
    if (it == names_.end()) it = names_.emplace(text).first;
    return *it;
}

}  // namespace zel
