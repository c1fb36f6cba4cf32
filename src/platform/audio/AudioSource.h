// An audio source on a scene object: plays one clip (named in content, made by
// the synthesiser) at a volume and pitch, once or looping. Enabling it plays
// the clip when playOnEnable is set (enabling one already enabled changes
// nothing); disabling, deactivating or removing it stops it. play() restarts
// the clip from its start; play() on a disabled source does nothing.
//
// Fields may be written directly (the engine pitch is): the Audio module
// applies them at the start of the next frame; the setters apply them at once.
#pragma once

#include <string>

#include "platform/audio/AudioBackend.h"
#include "platform/core/Behaviour.h"

namespace zel {

class Audio;
struct AudioClip;

class AudioSource final : public Behaviour {
public:
    std::string clip;  // the name of a description in content/sounds/
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool playOnEnable = true;

    static void describe(ClassInfo<AudioSource>& info);
    ~AudioSource() override;

    void play();
    void stop();
    bool isPlaying() const;
    void setVolume(float v);
    void setPitch(float p);
    void setLoop(bool on);
    // The clip, or null (no clip, sound off, a clip that cannot be made, or one
    // still being synthesised: it joins after the frame's drawing).
    const AudioClip* clipData() const { return clipData_; }

    void onWake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    std::string contentFault() const override;

private:
    friend class Audio;
    Audio* audio_ = nullptr;
    VoiceId voice_ = 0;
    std::string label_;      // object path when attached
    std::string boundClip_;  // the clip name the voice holds
    const AudioClip* clipData_ = nullptr;
    VoiceSettings applied_;     // what the voice was last given
    bool clipPending_ = false;  // its clip is being synthesised; the voice holds none yet
    bool playPending_ = false;  // play() came meanwhile: it starts when the clip joins
    bool playing = false;       // as of the last frame start, play or stop
};

// Registers the audio behaviours under the names scene files use.
void registerAudioBehaviours();

}  // namespace zel
