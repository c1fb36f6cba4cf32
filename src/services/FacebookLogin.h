// The social login and share. Here: the singleton the run screen's share
// button calls. Sharing goes through the social service, which is not part of
// this build yet; Share() says so in the log and does nothing else.
#pragma once

#include "platform/core/Behaviour.h"

class FacebookLogin final : public zel::Behaviour {
public:
    static inline zel::Ref<FacebookLogin> Instance;
    bool loginForSharing = false;

    static void describe(zel::ClassInfo<FacebookLogin>& info);
    void onWake() override;

    void Share();
    // Reports the login state to the title menu (logged out, with no social
    // service), and the login itself, which says so in the log.
    void facebookInited();
    void LoginToFB();
};
