// The splash: a timed load of the title and the logo's fade.
#include "menus/SpalshScreen.h"

#include "platform/core/ClassInfo.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"
#include "platform/tween/Tweens.h"

using namespace zel;

void SpalshScreen::describe(ClassInfo<SpalshScreen>& info) {
    FIELD(info, SpalshScreen, logo);
    METHOD(info, SpalshScreen, loadMenuLevel);
}

std::string SpalshScreen::contentFault() const { return logo ? "" : "logo: expected the logo object"; }

void SpalshScreen::onFirstActive() {
    after<&SpalshScreen::loadMenuLevel>(2.0);
    // The library's default easing; the load does not wait for the fade.
    if (GameObject* l = logo.get()) Tweens::of(world()).fadeTo(*l, 1.0f, {.time = 1.0});
}

void SpalshScreen::loadMenuLevel() { world().scenes().load("TitleScence"); }
