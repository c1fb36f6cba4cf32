// An empty behaviour: no fields, no actions.
#pragma once

#include "platform/core/Behaviour.h"

class EditorScriptCS final : public zel::Behaviour {
public:
    static void describe(zel::ClassInfo<EditorScriptCS>& info);
};
