// The coin wallet of a scene: the balance kept under "TotalCoins", shown in a
// 3D text, and the 1000 starting coins granted once per installation (when the
// first wallet ever wakes). Purchase menus and grants reach the scene's wallet
// through staticInstance. Every change of the balance is one transaction of
// the store, and sums are kept within the 32-bit range.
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

private:
    void changeBalance(std::int64_t delta);
};
