// Turns a needle about its view axis by the vertical velocity of the rigid
// body on the same object, every frame.
#pragma once

#include <string>

#include "platform/core/Behaviour.h"

class rigidSpeed final : public zel::Behaviour {
public:
    zel::Ref<zel::GameObject> needle;

    static void describe(zel::ClassInfo<rigidSpeed>& info);
    std::string contentFault() const override;

    void onFrame() override;
};
