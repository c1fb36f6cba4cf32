// The brake-tilt check: up arrow tilts the object back and levels it again.
#include "ride/test.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Messages.h"
#include "platform/input/Input.h"
#include "platform/tween/Tweens.h"

void test::describe(zel::ClassInfo<test>& info) {
    FIELD(info, test, gb);
    METHOD(info, test, Brake_rotation);
    METHOD(info, test, normalPosition);
}

void test::onFrame() {
    if (zel::Input::of(world()).keyWentDown("Up")) Brake_rotation();
}

void test::Brake_rotation() {
    zel::GameObject* target = gb.get();
    if (!target) {
        zel::Log::errorOnce("test.gb", "test: gb is missing");
        return;
    }
    zel::Tweens::of(world()).rotateTo(*target, {-30, 0, 0},
                                      {.time = 0.5, .target = &gameObject(), .onComplete = "normalPosition"});
}

void test::normalPosition() {
    zel::GameObject* target = gb.get();
    if (!target) return;
    // Nothing receives "StateChange"; the tween's own completion message is kept as it was.
    zel::Tweens::of(world()).rotateTo(*target, {0, 0, 0}, {.time = 0.5, .target = target, .onComplete = "StateChange"});
}
