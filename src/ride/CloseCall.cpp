// Close-call zones: a nitro point on entry, the "+10" award for a long pass.
#include "ride/CloseCall.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Contact.h"
#include "ride/GamePlayController.h"
#include "ride/NitrousIndicator.h"
#include "ride/RunFigures.h"
#include "run_ui/UIControl.h"

namespace {
// A substring match, case-sensitive: a tag that merely contains "Player" passes too.
bool isPlayer(const zel::Contact& c) { return c.tag().find("Player") != std::string::npos; }
}  // namespace

void CloseCall::describe(zel::ClassInfo<CloseCall>& info) { STATE(info, CloseCall, entrancePoint); }

void CloseCall::onTriggerEnter(const zel::Contact& c) {
    if (!isPlayer(c)) return;
    // Kept for onTriggerExit, which measures the pass from here; a new entry overwrites it.
    entrancePoint = c.gameObject->transform().position();
    // One point even at 99.5, which makes 100.5: the cap is checked before adding.
    if (NitrousIndicator::NitrousCount < 100) NitrousIndicator::NitrousCount += 1;
    if (NitrousIndicator* gauge = NitrousIndicator::Static.get()) gauge->UpdateNitrousDisplay();
    else zel::Log::errorOnce("CloseCall.gauge", "CloseCall: no nitro gauge in the scene");
}

void CloseCall::onTriggerExit(const zel::Contact& c) {
    if (!isPlayer(c)) return;
    // Straight-line distance between entry and exit, not path length: in at z 100 and out at z 118
    // gives 18 and no award. Exactly 20 earns nothing either.
    if (zel::distance(c.gameObject->transform().position(), entrancePoint) <= 20) return;
    UIControl* ui = UIControl::Static.get();
    if (!ui) {
        zel::Log::errorOnce("CloseCall.ui", "CloseCall: no run screen in the scene");
        return;
    }
    int before = GamePlayController::collectedCoinsCounts;
    ui->showCoinAwardMessage();
    // Counts the pass only if the call above really changed the coin total, so the figure follows
    // coins paid rather than messages requested.
    if (GamePlayController::collectedCoinsCounts != before) ++RunFigures::closeCallsPaid;
}
