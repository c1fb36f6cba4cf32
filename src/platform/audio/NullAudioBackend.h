// The recording null backend of headless runs and tests: makes no sound, keeps
// each voice's play state on the World's real clock (a one-shot stops once its
// clip has run out at its pitch) and records every play, stop, pitch, volume
// and loop change with the source and clip it concerned.
#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace zel {

enum class AudioEventKind { Play, Stop, Volume, Pitch, Loop };
const char* audioEventName(AudioEventKind k);

// The texts are the backend's own copies, kept as long as the backend.
struct AudioEvent {
    AudioEventKind kind;
    std::string_view source;  // the source's object path
    std::string_view clip;    // empty when the source has no clip
    float value = 0;          // volume, pitch, or 1/0 for loop; 0 for play and stop
    double time = 0;          // the World's real time
};

class NullAudioBackend final : public AudioBackend {
public:
    static constexpr std::size_t kMaxEvents = 100000;  // older half dropped beyond

    const char* name() const override { return "null"; }
    bool needsSamples() const override { return false; }
    VoiceId createVoice(const std::string& label, const VoiceSettings& settings) override;
    void destroyVoice(VoiceId v) override;
    void setClip(VoiceId v, const AudioClip* clip) override;
    void play(VoiceId v) override;
    void stop(VoiceId v) override;
    void setVolume(VoiceId v, float volume) override;
    void setPitch(VoiceId v, float pitch) override;
    void setLoop(VoiceId v, bool loop) override;
    bool isPlaying(VoiceId v) const override;
    void update(double realTime) override;

    const std::vector<AudioEvent>& events() const { return events_; }
    void clear() { events_.clear(); }

private:
    struct Voice {
        bool used = false;
        std::string_view label;  // in names_
        const AudioClip* clip = nullptr;
        std::string_view clipName;  // in names_
        VoiceSettings settings;
        bool playing = false;
        double position = 0;  // frames into the clip
    };
    Voice* find(VoiceId v);
    const Voice* find(VoiceId v) const;
    void record(AudioEventKind kind, const Voice& voice, float value);
    // One copy of each source path and clip name the record has named, so
    // recording an event copies no text: a run names the same few over and over.
    std::string_view intern(std::string_view text);

    std::vector<Voice> voices_;
    std::vector<AudioEvent> events_;
    std::set<std::string, std::less<>> names_;
    double now_ = 0;
};

}  // namespace zel
