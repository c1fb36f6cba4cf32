// Sound through OpenAL Soft: one OpenAL source per voice, one buffer per clip
// (uploaded on first use as 16-bit mono). Opens the system's output device, or
// the loopback device that renders into memory (tests of pitch and play state).
// Each call makes this backend's context current first, so several backends
// (a test's loopback next to a game's device) do not mix their sources.
#pragma once

#include <AL/alc.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace zel {

class OpenAlBackend final : public AudioBackend {
public:
    // The named output device (null: the default). Null, with the reason in
    // err, when it cannot be opened (no sound card, no such device).
    static std::unique_ptr<OpenAlBackend> openDevice(const char* deviceName, std::string& err);
    // Stereo float output at `sampleRate`, mixed only when render() is called.
    static std::unique_ptr<OpenAlBackend> openLoopback(int sampleRate, std::string& err);
    ~OpenAlBackend() override;
    OpenAlBackend(const OpenAlBackend&) = delete;
    OpenAlBackend& operator=(const OpenAlBackend&) = delete;

    const char* name() const override { return loopback_ ? "openal-loopback" : "openal"; }
    VoiceId createVoice(const std::string& label, const VoiceSettings& settings) override;
    void destroyVoice(VoiceId v) override;
    bool keepCopy(const AudioClip& clip) override { return bufferFor(clip) != 0; }
    bool playsInRealTime() const override { return !loopback_; }
    void setClip(VoiceId v, const AudioClip* clip) override;
    void play(VoiceId v) override;
    void stop(VoiceId v) override;
    void setVolume(VoiceId v, float volume) override;
    void setPitch(VoiceId v, float pitch) override;
    void setLoop(VoiceId v, bool loop) override;
    bool isPlaying(VoiceId v) const override;

    // Loopback only: mixes `frames` stereo frames (left, right) into out.
    void render(float* out, int frames);
    bool isLoopback() const { return loopback_; }

private:
    OpenAlBackend(ALCdevice* device, ALCcontext* context, bool loopback);
    void makeCurrent() const;
    unsigned source(VoiceId v) const;
    // The clip's buffer, made on first use; 0 for a clip without samples.
    unsigned bufferFor(const AudioClip& clip);

    ALCdevice* device_;
    ALCcontext* context_;
    bool loopback_;
    std::vector<unsigned> sources_;  // index = voice - 1; 0 = free slot
    std::unordered_map<const AudioClip*, unsigned> buffers_;
};

}  // namespace zel
