// Coin wallet: the once-only starting grant at wake, the balance changes and
// the text that shows the balance.
#include "menus/TotalCoins.h"

#include <algorithm>
#include <limits>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/text/Text3D.h"

using namespace zel;

namespace {

constexpr const char* kBalanceKey = "TotalCoins";
constexpr const char* kGrantKey = "InnitialCoins";  // its presence marks the grant; the value is never read
constexpr int kStartingCoins = 1000;

// Stored balance + delta, summed in 64 bits and held within the int range.
// Called inside the caller's transaction.
void addToStoredBalance(std::int64_t delta) {
    constexpr std::int64_t kLow = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kHigh = std::numeric_limits<std::int32_t>::max();
    const std::int64_t sum = static_cast<std::int64_t>(Prefs::getInt(kBalanceKey, 0)) + delta;
    const std::int64_t kept = std::clamp(sum, kLow, kHigh);
    if (kept != sum) Log::error("TotalCoins: a balance of " + std::to_string(sum) + " is kept at " + std::to_string(kept));
    Prefs::setInt(kBalanceKey, static_cast<int>(kept));
}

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

void TotalCoins::onWake() {
    if (Prefs::hasKey(kGrantKey)) return;
    // The mark and the coins land together: a mark saved without its coins
    // would lose the grant for good, coins without the mark would pay twice.
    Prefs::Transaction tx;
    Prefs::setInt(kGrantKey, 0);
    addToStoredBalance(kStartingCoins);
    if (!tx.commit()) Log::error("TotalCoins: the starting coins could not be saved");
    UpdateCoins();
}

void TotalCoins::onFirstActive() {
    staticInstance = this;
    UpdateCoins();
}

int TotalCoins::getCoinCount() const { return Prefs::getInt(kBalanceKey, 0); }

void TotalCoins::AddCoins(int amount) { changeBalance(amount); }

void TotalCoins::deductCoins(int amount) { changeBalance(-static_cast<std::int64_t>(amount)); }

// One transaction: inside a caller's (coins taken, item granted) it joins that
// one and lands with it.
void TotalCoins::changeBalance(std::int64_t delta) {
    {
        Prefs::Transaction tx;
        addToStoredBalance(delta);
        if (!tx.commit()) Log::error("TotalCoins: the new balance could not be saved");
    }
    UpdateCoins();
}

void TotalCoins::UpdateCoins() {
    totalCoins = Prefs::getInt(kBalanceKey, 0);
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
