// Menu controller: the selected-bike record at wake, the ad routine when first active.
#include "menus/MainController.h"

#include <vector>

#include "menus/PrefsArrayCodec.h"
#include "menus/SavedKeys.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"
#include "services/ShowInterstitialScript1.h"

using namespace zel;

namespace zel {
// selectedBike as a list of its five texts, for scripts and reports.
template <>
struct FieldTraits<std::array<std::string, 5>> {
    using Entries = std::array<std::string, 5>;
    static const FieldOps& ops() {
        static const FieldOps o{"list of 5 texts",
                                [](void* f, const Json& j, DecodeContext& ctx, std::string& err) {
                                    // The shape is checked first, so a list of four texts is
                                    // refused with a message before any entry is decoded.
                                    if (!jsonIsArray(j) || jsonSize(j) != 5) {
                                        err = "a list of 5 texts, got " + jsonDescribe(j);
                                        return false;
                                    }
                                    // Decoded into a local array and moved over at the end: if the
                                    // fourth text fails, the field still holds its old five.
                                    Entries read;
                                    for (std::size_t i = 0; i < read.size(); ++i)
                                        if (!FieldTraits<std::string>::ops().decode(&read[i], jsonAt(j, i), ctx, err))
                                            return false;
                                    *static_cast<Entries*>(f) = std::move(read);
                                    return true;
                                },
                                [](const void* f, Json& out) {
                                    jsonSetArray(out);
                                    for (const std::string& e : *static_cast<const Entries*>(f))
                                        FieldTraits<std::string>::ops().encode(&e, jsonAppend(out));
                                },
                                [](void* d, const void* s, const RemapContext&) {
                                    *static_cast<Entries*>(d) = *static_cast<const Entries*>(s);
                                },
                                nullptr};
        return o;
    }
};
}  // namespace zel

namespace {
// Taken from the SavedKeys entry, so the array codec and the key table cannot drift apart on the
// name.
constexpr std::string_view kRecordKey = SavedKeys::SelectedBike.name;
}  // namespace

void MainController::describe(ClassInfo<MainController>& info) {
    STATIC(info, MainController, selectedBike);
    FIELD(info, MainController, blankLoading);
}

void MainController::onWake() { SaveData(); }

void MainController::onFirstActive() { ShowAD(); }

// The cover goes up only when a run ending was counted, but the wait, the finish call and the
// hiding run either way.
Routine MainController::ShowAD() {
    if (ShowInterstitialScript1::countRunEnding())
        if (GameObject* cover = blankLoading.get()) cover->setActive(true);
    // The count starts at 0 and rises by one per frame waited; if the first call already says no,
    // the routine goes on without giving up a frame.
    for (int frame = 0; ShowInterstitialScript1::waitingForAd(frame); ++frame) co_await nextFrame();
    ShowInterstitialScript1::finishRunEnding();
    // The reference is asked again because frames may have passed since the cover was shown, and
    // the object may be gone by now.
    if (GameObject* cover = blankLoading.get()) cover->setActive(false);
}

void MainController::SaveData() {
    // An absent mark and a mark of 0 both mean no record was completed, so the one in memory is
    // written and nothing is read.
    if (!SavedKeys::gameData.has() || SavedKeys::gameData.get() == 0) {
        storeSelectedBike();
        return;
    }
    if (!readSelectedBike()) storeSelectedBike();
}

bool MainController::readSelectedBike() {
    std::vector<std::string> stored = PrefsArrayCodec::GetStringArray(kRecordKey);
    // Checked before any entry is moved, so a stored list of four leaves all five entries in
    // memory untouched, ready for SaveData to store again.
    if (stored.size() != selectedBike.size()) {
        Log::error("MainController: \"" + std::string(kRecordKey) + "\" holds " + std::to_string(stored.size()) +
                   " entries instead of 5; the selection in memory is kept and saved again");
        return false;
    }
    for (std::size_t i = 0; i < stored.size(); ++i) selectedBike[i] = std::move(stored[i]);
    return true;
}

// The record and its mark land together: "gameData" never says 1 for a
// record that was not written.
bool MainController::storeSelectedBike() {
    // Opened before both writes so that they share one commit.
    Prefs::Transaction tx;
    // Leaves before the mark is set: on a first start gameData then stays unset, and the next wake
    // takes the first-start path and tries again.
    if (!PrefsArrayCodec::SetStringArray(kRecordKey, selectedBike)) return false;
    SavedKeys::gameData.set(1);
    if (tx.commit()) return true;
    Log::error("MainController: the selected bike could not be saved");
    return false;
}
