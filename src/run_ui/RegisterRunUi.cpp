// Registers the behaviours of this folder under the names scene files use,
// one line each. Called from registerBehaviours() (app/RegisterBehaviours.cpp).
#include "run_ui/RegisterRunUi.h"
#include "platform/core/BehaviourRegistry.h"
#include "run_ui/BeatPlayerScore.h"
#include "run_ui/ButtonScript.h"
#include "run_ui/CoinAwardPop.h"
#include "run_ui/EditorScriptCS.h"
#include "run_ui/EndScoreDisplayer.h"
#include "run_ui/HUDFPS.h"
#include "run_ui/LoadingSpin.h"
#include "run_ui/ReplayBadge.h"
#include "run_ui/ReplayButton.h"
#include "run_ui/TiltTuto.h"
#include "run_ui/UIControl.h"
#include "run_ui/UIController.h"
#include "run_ui/floatTruncateTest.h"
#include "run_ui/store.h"
#include "run_ui/takeScreenShot.h"
#include "run_ui/tweens.h"

// Makes this folder's behaviour classes known to the engine, in one straight pass with no
// conditions. The macro is given only the class, so a new behaviour needs both its header included
// above and a line here.
void registerRunUiBehaviours() {
    ZEL_REGISTER(BeatPlayerScore);
    ZEL_REGISTER(ButtonScript);
    ZEL_REGISTER(CoinAwardPop);
    ZEL_REGISTER(EditorScriptCS);
    ZEL_REGISTER(EndScoreDisplayer);
    ZEL_REGISTER(floatTruncateTest);
    ZEL_REGISTER(HUDFPS);
    // Works with ReplayBadge below: a press writes the recorded crash frame into that class's
    // statics and resets the replayed one to -1.
    ZEL_REGISTER(ReplayButton);
    ZEL_REGISTER(ReplayBadge);
    ZEL_REGISTER(LoadingSpin);
    ZEL_REGISTER(store);
    ZEL_REGISTER(takeScreenShot);
    ZEL_REGISTER(TiltTuto);
    ZEL_REGISTER(tweens);
    ZEL_REGISTER(UIControl);
    ZEL_REGISTER(UIController);
}
