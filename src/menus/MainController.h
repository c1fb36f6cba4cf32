// The menu scene's controller: the saved record of which bike is selected,
// written with its defaults on the first start and read back on every later
// one, each time the controller wakes; and, when it first becomes active, the
// ad routine that shows an interstitial behind the blankLoading cover after a
// return home from a run.
#pragma once

#include <array>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/time/Routine.h"

class MainController final : public zel::Behaviour {
public:
    // One entry per bike in garage order: "1" for the selected bike, "0" for
    // the others. Lives for the whole process; the garage changes and stores it.
    static inline std::array<std::string, 5> selectedBike = {"1", "0", "0", "0", "0"};

    zel::Ref<zel::GameObject> blankLoading;  // configured, may be empty: the cover while an ad is up

    static void describe(zel::ClassInfo<MainController>& info);
    void onWake() override;
    void onFirstActive() override;

    // As the run controller's: consumes a run ending, waits out the interstitial.
    zel::Routine ShowAD();

    // First start: stores selectedBike under "SelectedBike" and marks it with
    // "gameData" = 1, together. Later: reads it back; a stored record that is
    // not five entries is refused with an error line, and the record in memory
    // is kept and stored again.
    static void SaveData();
    // selectedBike := the stored record when it holds five entries; false
    // (error logged, selectedBike untouched) otherwise.
    static bool readSelectedBike();
    // Stores selectedBike under "SelectedBike" with its "gameData" mark, as
    // one transaction; false (error logged) when it could not be saved.
    static bool storeSelectedBike();
};
