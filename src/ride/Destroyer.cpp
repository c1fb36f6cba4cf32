// Removal of objects that have left every camera's view.
#include "ride/Destroyer.h"

#include "platform/core/GameObject.h"

void Destroyer::describe(zel::ClassInfo<Destroyer>&) {}

void Destroyer::onLeftView() { destroy(gameObject()); }
