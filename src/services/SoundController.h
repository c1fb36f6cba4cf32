// Every sound effect and music track of a scene, gated by the "Sound" and
// "Music" settings. One per scene with sound; the controller of the newly
// loaded scene takes over when it first becomes active. Callers reach it only
// through Static. The engine loop's pitch is the one thing others write
// directly (asSFX_Sounds[bikeEngine]).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"

namespace zel {
class AudioSource;
}

class SoundController final : public zel::Behaviour {
public:
    enum class Bg_Musics : std::int32_t {
        GamePlay = 0,
        TrafficeLoop = 1,
        menu_music = 2,
        gameOverMusic = 3,
    };
    enum class SFX_Sounds : std::int32_t {
        clickSound = 0,
        BIKECrashSound = 1,
        BrakeSound = 2,
        coinHitSound = 3,
        Slider = 4,
        Powerup = 5,
        PurchaseSucess = 6,
        menuSwipe = 7,
        bikeEngine = 8,
        racerDead = 9,
    };
    static constexpr int kMusicCount = 4;
    static constexpr int kSfxCount = 10;

    static inline zel::Ref<SoundController> Static;

    // Configured per scene: one source per enumeration value, indexed by it.
    std::vector<zel::Ref<zel::AudioSource>> asBg_Musics;
    std::vector<zel::Ref<zel::AudioSource>> asSFX_Sounds;
    zel::Ref<zel::AudioSource> boostAudioControl;  // switched by enabling, not by play

    static void describe(zel::ClassInfo<SoundController>& info);
    std::string contentFault() const override;
    void onFirstActive() override;

    void playSound(SFX_Sounds sound);
    void playSound(Bg_Musics music);
    void stopSound(SFX_Sounds sound);
    void stopSound(Bg_Musics music);
    void BoosterSound(bool isPlaying);
    void StopAllSounds();
    void OnValueChanged_Sound();

    // The source of an effect (the engine loop's pitch is written through it); null if unset.
    zel::AudioSource* source(SFX_Sounds sound) const;
    zel::AudioSource* source(Bg_Musics music) const;
};
