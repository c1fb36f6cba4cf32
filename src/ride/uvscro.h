// Scrolls two texture offsets of one of its renderer's materials after every
// frame. The offsets advance even while the renderer is disabled, so the
// texture jumps when it is shown again.
#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "ride/Vector2.h"

class uvscro final : public zel::Behaviour {
public:
    int materialIndex = 0;
    Vector2 uvAnimationRate{1.0f, 0.0f};
    Vector2 uvAnimationRate2{1.0f, 0.0f};
    std::string textureName = "_MainTex";
    std::string textureName2 = "_MainTex";

    static void describe(zel::ClassInfo<uvscro>& info);
    std::string contentFault() const override;

    void onLateFrame() override;

private:
    Vector2 uvOffset{};
    Vector2 uvOffset2{};
};
