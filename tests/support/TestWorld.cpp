// TestWorld set-up.
#include "support/TestWorld.h"

#include <stdlib.h>

#include <cmath>
#include <filesystem>

#include "app/RegisterBehaviours.h"
#include "platform/app/EngineModules.h"
#include "platform/app/MainLoop.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/scene/SceneManager.h"
#include "ride/GamePlayController.h"
#include "ride/JustOneHeavyVechileOnScene.h"
#include "ride/NitrousIndicator.h"
#include "ride/RunFigures.h"
#include "ride/coinControl.h"
#include "ride/playerBIKEControl.h"
#include "run_ui/UIControl.h"
#include "support/Probe.h"

namespace zel::test {

namespace {
// The run's process-wide statics as a fresh process has them: a test never
// starts on the flags a previous test's run left behind.
void resetRunStatics() {
    UIControl::isLeftPressed = UIControl::isRightPressed = UIControl::isBrakesOn = false;
    UIControl::stopTrafficeCars = false;
    GamePlayController::collectedCoinsCounts = 0;
    GamePlayController::distanceTravelled = 0;
    GamePlayController::isGameEnded = false;
    // The neutral value here is 1, not 0 as for the other numbers.
    playerBIKEControl::isDoubleSpeed = 1.0f;
    playerBIKEControl::thisPosition = {};
    playerBIKEControl::moveHorizontal = 0.0f;
    playerBIKEControl::isUsingNitrous = false;
    NitrousIndicator::NitrousCount = 0.0f;
    coinControl::isONMagetPower = false;
    JustOneHeavyVechileOnScene::isHeavyVechileOnScene = false;
    RunFigures::reset(0, 0);
}
}  // namespace

TestWorld::TestWorld(bool withServices) {
    // Registration is process-wide, so only the first TestWorld of a process does it.
    static bool registered = false;
    if (!registered) {
        registerBehaviours();
        registerProbes();
        registered = true;
    }
    Log::clear();
    Log::setEcho(false, false);
    // Any replaced random source is dropped before seeding, so each test starts from the same
    // seed.
    Random::setSource(nullptr);
    Random::seed(1);
    journal().clear();
    resetRunStatics();
    world_ = std::make_unique<World>();
    // Each test world keeps the services' files in a folder of its own (tests run side by side).
    std::string tmpl = (std::filesystem::temp_directory_path() / "zelvorin-test-XXXXXX").string();
    // mkdtemp writes the final name into tmpl itself. If it fails, dataDir_ stays empty and the
    // destructor removes nothing.
    if (mkdtemp(tmpl.data())) dataDir_ = tmpl;
    // The options carry dataDir_, so the folder has to exist before this call.
    installEngineModules(*world_, ModuleOptions{true, withServices, dataDir_});
    requireEngineModules(*world_);
}

TestWorld::~TestWorld() {
    // The world goes first, so nothing in it can still be using the folder when that is removed.
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    world_.reset();
    std::error_code ec;
    if (!dataDir_.empty()) std::filesystem::remove_all(dataDir_, ec);
    Log::setEcho(true, true);
}

bool TestWorld::loadText(const std::string& json, const std::string& name) {
    // Cleared before each load, so lastError() never shows the fault of an earlier one.
    error_.clear();
    return world_->scenes().loadText(json, name, &error_);
}

bool TestWorld::loadScene(const std::string& name) {
    error_.clear();
    return world_->scenes().loadNow(name, &error_);
}

void TestWorld::frame() { runMainLoopFrame(*world_, kFrame); }

// Rounds up to whole frames: 0.02 s is 1.2 frames and runs 2. The small subtraction keeps
// floating-point noise from adding a frame, so 2.2 s stays at 132; zero seconds runs none.
void TestWorld::advance(double seconds) {
    int n = static_cast<int>(std::ceil(seconds / kFrame - 1e-9));
    frames(n);
}

// A leading slash means a full path from the root; anything else, the empty string included, is
// looked up as a name.
GameObject* TestWorld::find(const std::string& path) const {
    if (!path.empty() && path[0] == '/') return world_->findPath(path);
    return world_->findByName(path);
}

// Searches the shared log, which the constructor cleared, so lines from earlier tests do not
// match.
bool TestWorld::logged(const std::string& fragment) const { return Log::contains(fragment); }

}  // namespace zel::test
