// The location menu. Here: the scene name of the chosen location, which the
// loading spinner loads. Empty until a location has been picked; kept across
// scene loads.
#pragma once

#include <string>

#include "platform/core/Behaviour.h"

class levelSelection final : public zel::Behaviour {
public:
    static inline zel::Ref<levelSelection> Instance;
    static inline std::string levelName;

    static void describe(zel::ClassInfo<levelSelection>& info);
    void onWake() override;
};
