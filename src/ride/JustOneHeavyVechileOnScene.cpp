// At most one heavy vehicle on the road at a time.
#include "ride/JustOneHeavyVechileOnScene.h"

#include "platform/core/GameObject.h"
#include "ride/playerBIKEControl.h"

// The first heavy vehicle to become active claims a shared flag, later ones destroy themselves
// while it is set, and the holder releases it on leaving view behind the bike.
void JustOneHeavyVechileOnScene::describe(zel::ClassInfo<JustOneHeavyVechileOnScene>& info) {
    STATIC(info, JustOneHeavyVechileOnScene, isHeavyVechileOnScene);
}

void JustOneHeavyVechileOnScene::onFirstActive() {
    if (isHeavyVechileOnScene) {
        destroy(gameObject());
        return;
    }
    isHeavyVechileOnScene = true;
}

void JustOneHeavyVechileOnScene::onLeftView() {
    // A vehicle that leaves view ahead of the bike keeps its claim.
    if (playerBIKEControl::thisPosition.z > transform().position().z) {
        destroy(gameObject(), 1.0);
        isHeavyVechileOnScene = false;
    }
}
