// The coin wallet of a scene: the balance kept under "TotalCoins", shown in a
// 3D text, and the 1000 starting coins granted once per installation (when the
// first wallet ever wakes). Purchase menus and grants reach the scene's wallet
// through staticInstance. Every change of the balance, from a wallet or not
// (the results' credit, a rewarded ad in a scene without a wallet), goes
// through credit(): one transaction of the store, summed in 64 bits and kept
// within the 32-bit range.
#pragma once

#include <cstdint>

#include "platform/core/Behaviour.h"

namespace zel {
class Text3D;
}

class TotalCoins final : public zel::Behaviour {
public:
    // The wallet of the current scene, set when it first becomes active.
    static inline zel::Ref<TotalCoins> staticInstance;

    zel::Ref<zel::Text3D> coinsTxt;  // configured: shows the balance
    std::int32_t totalCoins = 0;     // the balance as of the last UpdateCoins

    static void describe(zel::ClassInfo<TotalCoins>& info);
    void onWake() override;
    void onFirstActive() override;

    // The stored balance (absent: 0), not the cached totalCoins.
    int getCoinCount() const;
    void AddCoins(int amount);
    // Takes coins without looking at the balance, which may go below zero:
    // callers compare the price with the balance first.
    void deductCoins(int amount);
    void UpdateCoins();
    // Deletes every saved key, then shows 0. The next wallet to wake grants
    // the starting coins again.
    void ClearCoins();

    // What a credit refreshes besides the store.
    enum class Shown { LiveWallet, StoreOnly };
    // Stored balance + delta (negative: a debit), summed in 64 bits and kept
    // within the int range (one error line when it is held). Inside a caller's
    // transaction (coins taken, item granted) it joins that one and lands with
    // it. With LiveWallet, the scene's live wallet (if any) shows the new
    // balance; with none live the coins still land in the store. False when
    // the change could not be saved.
    static bool credit(std::int64_t delta, Shown shown = Shown::LiveWallet);
};
