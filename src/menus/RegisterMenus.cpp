// Registers the behaviours of this folder under the names scene files use,
// one line each. Called from registerBehaviours() (app/RegisterBehaviours.cpp).
#include "menus/RegisterMenus.h"
#include "menus/BIKESelection.h"
#include "menus/DailyMissionScript.h"
#include "menus/DailyRewardMenu.h"
#include "menus/DailyRoad.h"
#include "menus/GhostToggle.h"
#include "menus/InterfaceSize.h"
#include "menus/MainController.h"
#include "menus/MoreSettings.h"
#include "menus/PurchaseItems.h"
#include "menus/QuitGame.h"
#include "menus/Settings.h"
#include "menus/SpalshScreen.h"
#include "menus/TitleMenu.h"
#include "menus/TotalCoins.h"
#include "menus/buyPopUP.h"
#include "menus/levelSelection.h"
#include "menus/levelSelectionUnlock.h"
#include "platform/core/BehaviourRegistry.h"

// Makes one registration per behaviour class, with no branches and no state of its own. A new menu
// behaviour needs both its header among the includes and a line here.
void registerMenusBehaviours() {
    ZEL_REGISTER(BIKESelection);
    ZEL_REGISTER(DailyMissionScript);
    ZEL_REGISTER(DailyRoad);
    ZEL_REGISTER(DailyRewardMenu);
    ZEL_REGISTER(levelSelection);
    ZEL_REGISTER(MainController);
    ZEL_REGISTER(PurchaseItems);
    ZEL_REGISTER(QuitGame);
    ZEL_REGISTER(Settings);
    ZEL_REGISTER(GhostToggle);
    // The class name is all the macro is given, so its spelling stays exactly as the class
    // declares it.
    ZEL_REGISTER(SpalshScreen);
    ZEL_REGISTER(TitleMenu);
    ZEL_REGISTER(TotalCoins);
    ZEL_REGISTER(buyPopUP);
    // This class and buyNightCity have no include named after them; their declarations come in
    // through the other headers.
    ZEL_REGISTER(buyDesert);
    ZEL_REGISTER(buyNightCity);
    ZEL_REGISTER(MoreSettings);
    ZEL_REGISTER(InterfaceSize);
}
