// An empty behaviour.
#include "run_ui/EditorScriptCS.h"

#include "platform/core/ClassInfo.h"

void EditorScriptCS::describe(zel::ClassInfo<EditorScriptCS>&) {}
