// A close-call zone beside or around a traffic vehicle: entering it earns a
// nitro point; leaving it more than 20 units from where the bike came in asks
// the run screen for the "+10" coin award.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

class CloseCall final : public zel::Behaviour {
public:
    static void describe(zel::ClassInfo<CloseCall>& info);

    void onTriggerEnter(const zel::Contact& c) override;
    void onTriggerExit(const zel::Contact& c) override;

private:
    zel::Vec3 entrancePoint{};
};
