// Forwards a flat button's click to the router.
#include "run_ui/ButtonScript.h"

#include "platform/core/ClassInfo.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "run_ui/UIController.h"

using namespace zel;

// Passes a click on to the router, which is looked up at each click instead of being stored.
void ButtonScript::describe(ClassInfo<ButtonScript>& info) { METHOD(info, ButtonScript, OnClickBtn); }

void ButtonScript::OnClickBtn() {
    UIController* router = UIController::Instance.get();
    if (!router) {
        Log::errorOnce("ButtonScript.router", "ButtonScript: no UIController to route the click to");
        return;
    }
    // The router gets only this name, so renaming the object changes what it receives.
    router->ButtonClicked(gameObject().name());
}
