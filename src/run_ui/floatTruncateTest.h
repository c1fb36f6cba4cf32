// A test display: shows the default text form of the float 0.3322244 in the
// second of its texts, every frame.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"

namespace zel {
class Text3D;
}

class floatTruncateTest final : public zel::Behaviour {
public:
    std::vector<zel::Ref<zel::Text3D>> guiText;  // at least two

    static void describe(zel::ClassInfo<floatTruncateTest>& info);
    std::string contentFault() const override;
    void onFirstActive() override;
    void onFrame() override;

private:
    void showValue();
};
