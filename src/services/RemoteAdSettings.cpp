// The remote ad values: statics only, read by the interstitial placement.
#include "services/RemoteAdSettings.h"

#include "platform/core/ClassInfo.h"

using namespace zel;

void RemoteAdSettings::describe(ClassInfo<RemoteAdSettings>& info) {
    STATIC(info, RemoteAdSettings, Ad_Fail_available);
    STATIC(info, RemoteAdSettings, Ad_fail_Counter);
    STATIC(info, RemoteAdSettings, isAds_FailEnabled);
    STATIC(info, RemoteAdSettings, adsFailCounter);
}
