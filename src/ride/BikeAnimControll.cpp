// The bike model's animator parameters, and the night-only headlight.
#include "ride/BikeAnimControll.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/anim/Animator.h"
#include "platform/scene/SceneManager.h"
#include "ride/NitrousIndicator.h"
#include "ride/playerBIKEControl.h"

// Feeds three floats to the animator on its own object at each physics step, taking nitro from the
// shared gauge and steering from a static of playerBIKEControl. onFirstActive must come first,
// since it looks up the animator that the steps use. It also settles the headlight there, once,
// from the active scene's name.
void BikeAnimControll::describe(zel::ClassInfo<BikeAnimControll>& info) {
    STATE(info, BikeAnimControll, bikeAnimater);
    FIELD(info, BikeAnimControll, spotLight);
    STATE(info, BikeAnimControll, boosterValue);
}

std::string BikeAnimControll::contentFault() const {
    if (!spotLight) return "spotLight: the bike's headlight";
    if (!get<zel::Animator>()) return "an Animator on the bike model";
    return {};
}

void BikeAnimControll::onFirstActive() {
    bikeAnimater = get<zel::Animator>();
    if (zel::GameObject* light = spotLight.get()) light->setActive(world().scenes().activeName() == "NightCity");
}

void BikeAnimControll::onPhysicsStep() {
    NitrousIndicator* gauge = NitrousIndicator::Static.get();
    // A missing gauge counts as nitro off. This is set before the animator check, so boosterValue
    // stays current even without an animator.
    boosterValue = gauge && gauge->isNitrousOn ? 0.5f : 0.0f;
    zel::Animator* anim = bikeAnimater.get();
    if (!anim) {
        zel::Log::errorOnce("BikeAnimControll.animator", "BikeAnimControll: no animator on the bike model");
        return;
    }
    anim->setFloat("Run", 1.0f);
    anim->setFloat("Turn", playerBIKEControl::moveHorizontal);
    anim->setFloat("Booster", boosterValue);
}
