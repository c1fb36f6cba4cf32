// Removes its object once it has left the view of every camera (missed coins,
// pickups, passed scenery). An object never seen is never removed by it.
#pragma once

#include "platform/core/Behaviour.h"

class Destroyer final : public zel::Behaviour {
public:
    static void describe(zel::ClassInfo<Destroyer>& info);
    void onLeftView() override;
};
