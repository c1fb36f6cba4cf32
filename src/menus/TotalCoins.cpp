// Coin wallet: the once-only starting grant at wake, the balance changes and
// the text that shows the balance.
#include "menus/TotalCoins.h"

#include <algorithm>
#include <limits>
#include <string>

#include "menus/SavedKeys.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/text/Text3D.h"

using namespace zel;

namespace {
constexpr int kStartingCoins = 1000;
}  // namespace

void TotalCoins::describe(ClassInfo<TotalCoins>& info) {
    FIELD(info, TotalCoins, coinsTxt);
    STATE(info, TotalCoins, totalCoins);
    STATIC(info, TotalCoins, staticInstance);
    METHOD(info, TotalCoins, AddCoins);
    METHOD(info, TotalCoins, deductCoins);
    METHOD(info, TotalCoins, UpdateCoins);
    METHOD(info, TotalCoins, ClearCoins);
}

// The grant's mark is "InnitialCoins": its presence counts, its value is never read.
void TotalCoins::onWake() {
    if (SavedKeys::InnitialCoins.has()) return;
    // The mark and the coins land together: a mark saved without its coins
    // would lose the grant for good, coins without the mark would pay twice.
    Prefs::Transaction tx;
    SavedKeys::InnitialCoins.setDefault(0);
    // A balance saved in a form that cannot be read is kept, not replaced by the
    // grant; UpdateCoins' read gives its one error line.
    if (!SavedKeys::TotalCoins.has() || SavedKeys::TotalCoins.readable()) credit(kStartingCoins, Shown::StoreOnly);
    if (!tx.commit()) Log::error("TotalCoins: the starting coins could not be saved");
    UpdateCoins();
}

void TotalCoins::onFirstActive() {
    staticInstance = this;
    UpdateCoins();
}

int TotalCoins::getCoinCount() const { return SavedKeys::TotalCoins.get(); }

// This wallet shows the result, whether or not it is the scene's live one.
void TotalCoins::AddCoins(int amount) {
    credit(amount, Shown::StoreOnly);
    UpdateCoins();
}

void TotalCoins::deductCoins(int amount) {
    credit(-static_cast<std::int64_t>(amount), Shown::StoreOnly);
    UpdateCoins();
}

bool TotalCoins::credit(std::int64_t delta, Shown shown) {
    constexpr std::int64_t kLow = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kHigh = std::numeric_limits<std::int32_t>::max();
    bool saved = false;
    {
        Prefs::Transaction tx;
        const std::int64_t sum = static_cast<std::int64_t>(SavedKeys::TotalCoins.get()) + delta;
        const std::int64_t kept = std::clamp(sum, kLow, kHigh);
        if (kept != sum)
            Log::error("TotalCoins: a balance of " + std::to_string(sum) + " is kept at " + std::to_string(kept));
        SavedKeys::TotalCoins.set(static_cast<int>(kept));
        saved = tx.commit();
        if (!saved) Log::error("TotalCoins: the new balance could not be saved");
    }
    if (shown == Shown::LiveWallet)
        if (TotalCoins* live = staticInstance.get()) live->UpdateCoins();
    return saved;
}

void TotalCoins::UpdateCoins() {
    totalCoins = SavedKeys::TotalCoins.get();
    auto* text = coinsTxt.get();
    if (!text) {
        Log::errorOnce("TotalCoins.coinsTxt." + gameObject().name(),
                       "TotalCoins on \"" + gameObject().name() + "\": coinsTxt is not set; the balance is not shown");
        return;
    }
    text->text = std::to_string(totalCoins);
}

void TotalCoins::ClearCoins() {
    Prefs::deleteAll();
    UpdateCoins();
}
