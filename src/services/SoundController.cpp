// Sound and music of one scene, gated by the "Sound" and "Music" settings.
// Sources are set up in the scene, one per enumeration value; they should not
// play on enable (this controller starts them), except the booster, which is
// switched by enabling it.
#include "services/SoundController.h"

#include "menus/SavedKeys.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ClassInfo.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"

using namespace zel;

namespace {

// Any non-zero value counts as on. Both settings are read afresh at each call, so a change applies
// to the next request.
bool soundOn() { return SavedKeys::Sound.get() != 0; }
bool musicOn() { return SavedKeys::Music.get() != 0; }

// The index is checked before the list is touched, and a null entry is treated like an index out
// of range. Each field and index pair has its own log key: index 8 in a list of 8 effects logs
// once under SoundController.asSFX_Sounds8 and returns null.
AudioSource* at(const std::vector<Ref<AudioSource>>& list, int index, const char* field) {
    AudioSource* s = index >= 0 && index < static_cast<int>(list.size()) ? list[index].get() : nullptr;
    if (!s)
        Log::errorOnce(std::string("SoundController.") + field + std::to_string(index),
                       std::string("SoundController: ") + field + "[" + std::to_string(index) + "] is missing");
    return s;
}

// An empty result means the list is good. A list longer than needed passes, but its surplus
// entries must be set too.
std::string checkList(const std::vector<Ref<AudioSource>>& list, int needed, const char* field) {
    if (static_cast<int>(list.size()) < needed)
        return std::string(field) + ": expected at least " + std::to_string(needed) + " audio sources, got " +
               std::to_string(list.size());
    for (std::size_t i = 0; i < list.size(); ++i)
        if (!list[i]) return std::string(field) + "[" + std::to_string(i) + "]: expected an object with an AudioSource";
    return {};
}
}  // namespace

void SoundController::describe(ClassInfo<SoundController>& info) {
    STATIC(info, SoundController, Static);
    FIELD(info, SoundController, asBg_Musics);
    FIELD(info, SoundController, asSFX_Sounds);
    FIELD(info, SoundController, boostAudioControl);
    METHOD(info, SoundController, StopAllSounds);
    METHOD(info, SoundController, OnValueChanged_Sound);
    METHOD(info, SoundController, BoosterSound);
}

// Reports only the first fault found, effects before music before the booster.
std::string SoundController::contentFault() const {
    // Stop-all walks every value of both enumerations.
    if (auto f = checkList(asSFX_Sounds, kSfxCount, "asSFX_Sounds"); !f.empty()) return f;
    if (auto f = checkList(asBg_Musics, kMusicCount, "asBg_Musics"); !f.empty()) return f;
    if (!boostAudioControl) return "boostAudioControl: expected an object with an AudioSource";
    return {};
}

void SoundController::onFirstActive() {
    Static = this;
    // Silence comes first, then the defaults, then the evaluation that reads them and starts what
    // belongs to this scene.
    StopAllSounds();
    // A missing key turns both settings on; a value that cannot be read stays as saved.
    if (!SavedKeys::Sound.has() || !SavedKeys::Music.has()) {
        // One missing key resets both: with Sound saved as 0 and Music absent, both end up as 1.
        for (const SavedKeys::IntKey* key : {&SavedKeys::Sound, &SavedKeys::Music}) {
            if (key->readable()) key->set(1);
            else key->setDefault(1);
        }
    }
    OnValueChanged_Sound();
}

AudioSource* SoundController::source(SFX_Sounds sound) const {
    return at(asSFX_Sounds, static_cast<int>(sound), "asSFX_Sounds");
}

AudioSource* SoundController::source(Bg_Musics music) const {
    return at(asBg_Musics, static_cast<int>(music), "asBg_Musics");
}

// The setting is checked only when a sound starts. One already playing goes on until something
// stops it.
void SoundController::playSound(SFX_Sounds sound) {
    if (!soundOn()) return;
    if (AudioSource* s = source(sound)) s->play();
}

void SoundController::playSound(Bg_Musics music) {
    if (!musicOn()) return;
    if (AudioSource* s = source(music)) s->play();
}

// Stopping is not gated by the setting, so a sound can still be silenced after its setting was
// turned off.
void SoundController::stopSound(SFX_Sounds sound) {
    if (AudioSource* s = source(sound)) s->stop();
}

void SoundController::stopSound(Bg_Musics music) {
    if (AudioSource* s = source(music)) s->stop();
}

void SoundController::BoosterSound(bool isPlaying) {
    AudioSource* s = boostAudioControl.get();
    if (!s) {
        Log::errorOnce("SoundController.boostAudioControl", "SoundController: boostAudioControl is missing");
        return;
    }
    // The setting is read only at this call, so turning effects back on does not bring the booster
    // back until the next call with true.
    s->setEnabled(soundOn() && isPlaying);
}

// The loops cast each index to its enumeration, so the values must run from 0 without gaps and the
// two counts must match them. A missing source is logged and skipped.
void SoundController::StopAllSounds() {
    BoosterSound(false);
    for (int i = 0; i < kSfxCount; ++i) stopSound(static_cast<SFX_Sounds>(i));
    for (int i = 0; i < kMusicCount; ++i) stopSound(static_cast<Bg_Musics>(i));
}

void SoundController::OnValueChanged_Sound() {
    const std::string& scene = world().scenes().activeName();
    const bool menuScene = scene == "MainMenu" || scene == "TitleScence";
    if (!musicOn()) {
        // This stops effects as well as music. With music off and effects on in a riding scene,
        // everything stops here and the engine loop is started again at the end; in a menu scene
        // nothing restarts.
        StopAllSounds();
    } else if (menuScene) {
        playSound(Bg_Musics::menu_music);
    } else {
        playSound(Bg_Musics::GamePlay);
        playSound(Bg_Musics::TrafficeLoop);
    }
    // With effects off nothing plays after a re-evaluation, music included.
    if (!soundOn()) {
        StopAllSounds();
        return;
    }
    if (!menuScene) playSound(SFX_Sounds::bikeEngine);
}
