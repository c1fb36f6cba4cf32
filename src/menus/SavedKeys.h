// Every key the game keeps in the preferences store, in one table: its name
// (letter for letter: saved data depends on it), its kind and the value a read
// gets when the key is absent. Game code names a key only through these
// constants, never by a string of its own. Reads convert a value saved in
// another type when the conversion is exact (Prefs::saved*), else give the
// absent value with one error line. Keys the game adds beyond the
// original set are marked Addition.
//
//   SavedKeys::NitrousCount.get()        int, the absent value when missing
//   SavedKeys::BestDistance.set(812.5f)
//   PrefsArrayCodec::GetStringArray(SavedKeys::SelectedBike.name)
#pragma once

#include <string_view>

#include "platform/prefs/Prefs.h"

namespace SavedKeys {

enum class Kind { Int, Float, Flag, IntArray, StringArray };
enum class Origin { Original, Addition };

struct IntKey {
    std::string_view name;
    int absent;
    Origin origin;
    int get() const { return zel::Prefs::savedInt(name, absent); }
    void set(int value) const { zel::Prefs::setInt(name, value); }
    // Automatic writes (first-use set-up): only when the key is absent.
    void setDefault(int value) const { zel::Prefs::setDefaultInt(name, value); }
    bool has() const { return zel::Prefs::hasKey(name); }
    // Present and read exactly by get(); an unreadable value is kept as saved.
    bool readable() const { return zel::Prefs::holdsInt(name); }
};

struct FloatKey {
    std::string_view name;
    float absent;
    Origin origin;
    float get() const { return zel::Prefs::savedFloat(name, absent); }
    void set(float value) const { zel::Prefs::setFloat(name, value); }
    bool has() const { return zel::Prefs::hasKey(name); }
};

// Flags and arrays are read and written through PrefsArrayCodec by name; an
// absent one reads as false or an empty array.
struct CodecKey {
    std::string_view name;
    int absent;  // unused: kept so every row of the table has the same shape
    Origin origin;
    bool has() const { return zel::Prefs::hasKey(name); }
};
using FlagKey = CodecKey;
using IntArrayKey = CodecKey;
using StringArrayKey = CodecKey;

// The table: key, kind, value when absent, origin. The key is stringized, so a
// constant can never drift from the key it names.
#define ZEL_SAVED_KEYS(KEY)                     \
    KEY(TotalCoins, Int, 0, Original)           \
    KEY(InnitialCoins, Int, 0, Original)        \
    KEY(gameData, Int, 0, Original)             \
    KEY(SelectedBike, StringArray, 0, Original) \
    KEY(isBIKE0Purchased, Int, 0, Original)     \
    KEY(isBIKE1Purchased, Int, 0, Original)     \
    KEY(isBIKE2Purchased, Int, 0, Original)     \
    KEY(isBIKE3Purchased, Int, 0, Original)     \
    KEY(isBIKE4Purchased, Int, 0, Original)     \
    KEY(DesertUnlocked, Int, 0, Original)       \
    KEY(NightCityUnlocked, Int, 0, Original)    \
    KEY(MagnetCount, Int, 0, Original)          \
    KEY(NitrousCount, Int, 0, Original)         \
    KEY(Sound, Int, 0, Original)                \
    KEY(Music, Int, 0, Original)                \
    KEY(VibateDevice, Int, 0, Original)         \
    KEY(OnLoadData, Flag, 0, Original)          \
    KEY(chstartDay, Int, 0, Original)           \
    KEY(verifyChallenge, IntArray, 0, Original) \
    KEY(TodayRewardCollected, Int, 0, Original) \
    KEY(LoadDailyReward, Int, 0, Original)      \
    KEY(RateUsGame, Int, 0, Original)           \
    KEY(GoogleLogin, Int, 0, Original)          \
    KEY(BestDistance, Float, 0, Original)       \
    KEY(ShowAdFrequency, Int, 0, Original)      \
    KEY(AD_FREQUENCY, Int, 0, Original)         \
    KEY(ShowAdd, Int, 0, Original)              \
    KEY(tiltPlayTimes, Int, 0, Original)        \
    KEY(number, Int, 0, Original)               \
    KEY(CurrentUnlockedLevel, Int, 0, Original) \
    KEY(chstartYear, Int, 0, Addition)          \
    KEY(LeftHanded, Int, 0, Addition)           \
    KEY(InterfaceSize, Int, 100, Addition)      \
    KEY(ReducedMotion, Int, 0, Addition)        \
    KEY(ColourSafe, Int, 0, Addition)           \
    KEY(RunKeys, StringArray, 0, Addition)      \
    KEY(GhostRider, Int, 1, Addition)           \
    KEY(DailyRoadDate, Int, 0, Addition)        \
    KEY(DailyRoadBest, Float, 0, Addition)

#define ZEL_SAVED_KEY_CONSTANT(key, kind, absent, origin) inline constexpr kind##Key key{#key, absent, Origin::origin};
ZEL_SAVED_KEYS(ZEL_SAVED_KEY_CONSTANT)
#undef ZEL_SAVED_KEY_CONSTANT

// The table as rows, for reports and checks over every key.
struct Row {
    std::string_view name;
    Kind kind;
    float absent;
    Origin origin;
};
#define ZEL_SAVED_KEY_ROW(key, kind, absent, origin) Row{#key, Kind::kind, absent, Origin::origin},
inline constexpr Row kTable[] = {ZEL_SAVED_KEYS(ZEL_SAVED_KEY_ROW)};
#undef ZEL_SAVED_KEY_ROW

// "isBIKE<index>Purchased": bike 0 is always owned (its key is read, never written).
inline constexpr const IntKey* kBikePurchased[] = {&isBIKE0Purchased, &isBIKE1Purchased, &isBIKE2Purchased,
                                                   &isBIKE3Purchased, &isBIKE4Purchased};

}  // namespace SavedKeys
