// The tilt tutorial. Its removal is what starts the run's spawning: when the
// tutorial object goes (3 s after the scene starts, or at once from the fourth
// run on), its disable hook calls OnGameStart on the run controller.
#include "run_ui/TiltTuto.h"

#include "menus/SavedKeys.h"
#include "platform/core/ClassInfo.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/tween/Tweens.h"
#include "ride/GamePlayController.h"

using namespace zel;

namespace {
constexpr double kLifetime = 3.0;
}  // namespace

void TiltTuto::describe(ClassInfo<TiltTuto>& info) {
    STATIC(info, TiltTuto, Instance);
    FIELD(info, TiltTuto, description);
    FIELD(info, TiltTuto, controller);
    STATE(info, TiltTuto, originalScale);
}

std::string TiltTuto::contentFault() const {
    if (!controller) return "controller: expected the object with the scene's GamePlayController";
    if (!description) return "description: expected the tutorial's content object";
    int tutorials = 0;
    world().forEachStaged([&](GameObject& o) { tutorials += o.get<TiltTuto>() != nullptr; });
    if (tutorials > 1) return "one TiltTuto per scene, found " + std::to_string(tutorials);
    return {};
}

void TiltTuto::onWake() { Instance = this; }

void TiltTuto::onEnable() {
    int shown = SavedKeys::tiltPlayTimes.get();
    if (shown > 2) {
        destroy(gameObject());  // goes at the end of this frame; the run starts then
    } else {
        transform().setLocalScale({1, 1, 1});
        SavedKeys::tiltPlayTimes.set(shown + 1);
    }
    if (GameObject* d = description.get()) {
        originalScale = d->transform().localScale();
        d->transform().setLocalScale({0, 0, 0});
    }
}

void TiltTuto::onFirstActive() {
    destroy(gameObject(), kLifetime);
    if (GameObject* d = description.get())
        Tweens::of(world()).scaleTo(*d, originalScale, {.time = 0.5, .delay = 1.0, .ease = Ease::QuadOut});
}

void TiltTuto::onDisable() {
    // A retry or home within the first seconds unloads the scene with the
    // tutorial still up: no run to start then.
    if (sceneUnloading()) return;
    if (GamePlayController* c = controller.get()) c->OnGameStart();
    else Log::errorOnce("TiltTuto.controller", "TiltTuto: no run controller to start");
}
