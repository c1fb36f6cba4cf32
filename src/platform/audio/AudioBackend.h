// What the Audio module asks of a sound output: voices (one per audio source)
// that hold a clip and play, stop, loop and change pitch and volume. Backends:
// OpenAL Soft on a real device or its loopback device (OpenAlBackend), and the
// recording null backend of headless runs and tests (NullAudioBackend).
#pragma once

#include <cstdint>
#include <string>

namespace zel {

struct AudioClip;

using VoiceId = std::uint32_t;  // 0: no voice

struct VoiceSettings {
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    // False for a backend that makes no sound: its clips are described, never
    // synthesised (a headless run spends no time rendering samples).
    virtual bool needsSamples() const { return true; }
    // Takes a copy of the clip's samples where it keeps one of its own (a
    // device buffer): true then, and the caller may drop the samples; a later
    // setClip with the same clip plays that copy.
    virtual bool keepCopy(const AudioClip& /*clip*/) { return false; }
    // True for a device that plays as the wall clock runs (a sound card): what
    // it plays, and when, differs from run to run anyway. False for one that
    // renders or records to order (the loopback, the recorder).
    virtual bool playsInRealTime() const { return false; }

    // `label` names the voice in records and log lines (the source's object path).
    virtual VoiceId createVoice(const std::string& label, const VoiceSettings& settings) = 0;
    virtual void destroyVoice(VoiceId v) = 0;
    // Stops the voice and gives it a clip (null: it plays nothing).
    virtual void setClip(VoiceId v, const AudioClip* clip) = 0;
    // Plays from the start, also when it was already playing.
    virtual void play(VoiceId v) = 0;
    virtual void stop(VoiceId v) = 0;
    virtual void setVolume(VoiceId v, float volume) = 0;
    virtual void setPitch(VoiceId v, float pitch) = 0;
    virtual void setLoop(VoiceId v, bool loop) = 0;
    virtual bool isPlaying(VoiceId v) const = 0;
    // Once a frame, with the World's real (unscaled) time in seconds.
    virtual void update(double /*realTime*/) {}
};

}  // namespace zel
