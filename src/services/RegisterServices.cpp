// Registers the behaviours of this folder under the names scene files use,
// one line each. Called from registerBehaviours() (app/RegisterBehaviours.cpp).
#include "services/RegisterServices.h"
#include "platform/core/BehaviourRegistry.h"
#include "services/AchivementUnlockCS.h"
#include "services/AdsManager.h"
#include "services/FacebookLogin.h"
#include "services/GameAnalytics.h"
#include "services/GooglePlayButton.h"
#include "services/GooglePlayManager.h"
#include "services/RemoteAdSettings.h"
#include "services/RewardedPlacement.h"
#include "services/ShowInterstitialScript1.h"
#include "services/SoundController.h"
#include "services/TrackDataScript.h"

// Makes this folder's behaviours known to the registry so that scene files can create them by
// name; a new behaviour here needs both its include above and a line below.
void registerServicesBehaviours() {
    ZEL_REGISTER(SoundController);
    ZEL_REGISTER(AchivementUnlockCS);
    ZEL_REGISTER(AdsManager);
    ZEL_REGISTER(FacebookLogin);
    ZEL_REGISTER(RemoteAdSettings);
    ZEL_REGISTER(ShowInterstitialScript1);
    ZEL_REGISTER(GameAnalytics);
    // This class and the next two, RewardVideoAds and freeCoinsADpromotion, all come from
    // RewardedPlacement.h, which is why there are fewer includes than registrations.
    ZEL_REGISTER(ShowRewardedVideoScript1);
    ZEL_REGISTER(RewardVideoAds);
    ZEL_REGISTER(freeCoinsADpromotion);
    ZEL_REGISTER(GooglePlayManager);
    ZEL_REGISTER(GooglePlayButton);
    ZEL_REGISTER(TrackDataScript);
}
