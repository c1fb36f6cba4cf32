// The popup steps of scenario scripts: a script sees a popup and answers it.
#include <gtest/gtest.h>

#include "platform/app/Scenario.h"
#include "platform/app/ScenarioSteps.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"

namespace zel {
namespace {

TEST(DeviceSteps, ScriptSeesAndAnswersPopups) {
    addEngineSteps();
    Device::reset();
    World world;
    std::vector<bool> answers;
    Device::showMessage("Saved", "", "OK");
    // Only the dialog has a callback, so the script's yes to the message leaves nothing in
    // answers.
    Device::showDialog("Enjoying the ride?", "", "Rate", "Later", "", [&](bool yes) { answers.push_back(yes); });
    Scenario script;
    std::string err;
    ASSERT_TRUE(
        script.parse("expect popups 2\nexpect popup \"Enjoying the ride?\"\nanswer popup yes\n"
                     "answer popup no\nexpect popups 0\n",
                     "popups.scn", err))
        << err;
    ScenarioResult r = script.run(world);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(answers, std::vector<bool>{false});  // the message went first, then the dialog

    Scenario missing;
    // A title that is not on show is no parse error: the step fails when it runs, and its message
    // names both the wanted title and the one it saw.
    ASSERT_TRUE(missing.parse("expect popup Gone\n", "missing.scn", err));
    Device::showMessage("Other", "", "OK");
    r = missing.run(world);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("expected a popup titled \"Gone\", saw \"Other\""), std::string::npos) << r.message;
    // Popups live in Device's static state, not in the World, so Other would still be open after
    // this test.
    Device::reset();
}

}  // namespace
}  // namespace zel
