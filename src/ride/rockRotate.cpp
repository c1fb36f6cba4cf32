// A random heading for rocks and other scenery, once.
#include "ride/rockRotate.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"

void rockRotate::describe(zel::ClassInfo<rockRotate>&) {}

void rockRotate::onFirstActive() {
    transform().rotate({0, 10.0 * zel::Random::range(0, 35), 0});
    destroy(*this);
}
