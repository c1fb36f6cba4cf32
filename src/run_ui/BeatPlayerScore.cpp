// The rival display. The rivals are a fixed list, the same for every player
// and every run: the 50th distance is beyond any run (a distance is a 32-bit
// int), and the 51st has no name and is never used.
#include "run_ui/BeatPlayerScore.h"

#include <nlohmann/json.hpp>

#include "platform/core/ClassInfo.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/text/Text3D.h"
#include "platform/tween/Tweens.h"

using namespace zel;

// The distances are 64-bit; the engine's plain field types stop at int, so the
// rival state is described through this codec (read-only state: never decoded
// from a scene, only reported and compared by scripts).
template <>
struct zel::FieldTraits<std::int64_t> {
    static const FieldOps& ops() {
        static const FieldOps o{"whole number (64-bit)",
                                [](void* f, const Json& j, DecodeContext&, std::string& err) {
                                    long long v;
                                    if (!jsonToInt(j, v)) {
                                        err = "a whole number, got " + jsonDescribe(j);
                                        return false;
                                    }
                                    *static_cast<std::int64_t*>(f) = v;
                                    return true;
                                },
                                [](const void* f, Json& out) { out = *static_cast<const std::int64_t*>(f); },
                                [](void* d, const void* s, const RemapContext&) {
                                    *static_cast<std::int64_t*>(d) = *static_cast<const std::int64_t*>(s);
                                },
                                [](const Json& lit, Json& out) {
                                    long long v;
                                    if (!jsonToInt(lit, v)) return false;
                                    out = static_cast<std::int64_t>(v);
                                    return true;
                                }};
        return o;
    }
};

namespace {
// Player-style handles: a given name, mostly capitalised, often with digits;
// the four ending in a blank show it.
const char* const kRivalNames[50] = {
    "Marco7",  "Lena19",  "Tobias21", "Ines ",  "Karim88",  "Sofia3",  "Yusuf",   "Nadia12", "Emil404", "Clara",
    "Ravi9",   "Greta77", "Diego5",   "Amara5", "Felix100", "Hana ",   "Oskar31", "Lucia8",  "Mateo",   "Priya66",
    "Jonas2",  "Elif ",   "Viktor13", "Mira",   "Anton555", "Leila4",  "Bruno60", "Zara91",  "Henrik7", "Noor ",
    "Pablo18", "Ingrid",  "Samir25",  "Alma6",  "Ivo",      "Dario73", "Freya",   "Kenji11", "Olga2",   "Tariq",
    "Rosa29",  "Emre314", "Lars",     "nico23", "mila",     "sven88",  "aria7",   "theo",    "juno42",  "kai9"};

const std::int64_t kRivalDistances[51] = {
    50,      100,     150,      1800,      3500,       4800,       9089,      12500,  15985,   18004,   26058,
    31589,   49451,   57125,    59784,     64254,      66548,      73645,     77865,  86454,   89457,   91254,
    96453,   99874,   99998,    102454,    112546,     123689,     134589,    157896, 185646,  258791,  284512,
    298754,  345879,  425469,   485123,    571134,     598745,     684512,    787965, 1054879, 2546587, 3549875,
    5879541, 8451236, 11254789, 254698754, 1212332155, 9999999999, 1233654456};

constexpr double kRestScale = 3.0;
constexpr double kPulseScale = 3.5;
}  // namespace

void BeatPlayerScore::describe(ClassInfo<BeatPlayerScore>& info) {
    STATIC(info, BeatPlayerScore, Instance);
    FIELD(info, BeatPlayerScore, topPLayerName);
    FIELD(info, BeatPlayerScore, topPlayerScoreText);
    FIELD(info, BeatPlayerScore, player_Avatar);
    STATE(info, BeatPlayerScore, pNames);
    STATE(info, BeatPlayerScore, top_Scores);
    STATE(info, BeatPlayerScore, targetScoreValue);
    STATE(info, BeatPlayerScore, iArrayValue);
    METHOD(info, BeatPlayerScore, UpdateTargetScore);
    METHOD(info, BeatPlayerScore, ShowNewHighScore);
    METHOD(info, BeatPlayerScore, OnCompleteShowNewHighScore);
    METHOD(info, BeatPlayerScore, EnableTopPlayerDisplay);
}

std::string BeatPlayerScore::contentFault() const {
    if (!topPLayerName) return "topPLayerName: expected an object with a Text3D";
    if (!topPlayerScoreText) return "topPlayerScoreText: expected an object with a Text3D";
    if (!player_Avatar) return "player_Avatar: expected a scene object";
    return {};
}

void BeatPlayerScore::onFirstActive() {
    Instance = this;
    pNames.assign(std::begin(kRivalNames), std::end(kRivalNames));
    top_Scores.assign(std::begin(kRivalDistances), std::end(kRivalDistances));
    EnableTopPlayerDisplay();
    targetScoreValue = top_Scores[iArrayValue];
    if (Text3D* t = topPLayerName.get()) t->text = pNames[iArrayValue];
}

// At most one rival per call: a distance past several targets moves through
// them one frame at a time.
void BeatPlayerScore::UpdateTargetScore(int distance) {
    if (pNames.empty()) return;  // before the first frame's set-up
    if (static_cast<std::int64_t>(distance) >= targetScoreValue && iArrayValue + 1 < static_cast<int>(pNames.size())) {
        ++iArrayValue;
        targetScoreValue = top_Scores[iArrayValue];
        if (Text3D* t = topPLayerName.get()) t->text = pNames[iArrayValue];
        ShowNewHighScore();
    }
    if (Text3D* t = topPlayerScoreText.get()) t->text = std::to_string(targetScoreValue - distance);
}

void BeatPlayerScore::ShowNewHighScore() {
    GameObject* avatar = player_Avatar.get();
    if (!avatar) return;
    Tweens::of(world()).scaleTo(
        *avatar, {kPulseScale, kPulseScale, kPulseScale},
        {.ease = Ease::ExpoOut, .target = &gameObject(), .onComplete = "OnCompleteShowNewHighScore"});
}

void BeatPlayerScore::OnCompleteShowNewHighScore() {
    GameObject* avatar = player_Avatar.get();
    if (!avatar) return;
    Tweens::of(world()).scaleTo(*avatar, {kRestScale, kRestScale, kRestScale}, {.ease = Ease::ExpoIn});
}

void BeatPlayerScore::EnableTopPlayerDisplay() {
    if (GameObject* avatar = player_Avatar.get()) avatar->setActive(true);
}
