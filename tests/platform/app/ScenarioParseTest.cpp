// Scenario scripts that no person writes: too big, endless, long-lined or with
// blanks the line check does not know. Each is one line naming the file (and
// the line), never an allocation the size of the input or a read past a list.
#include <gtest/gtest.h>

#include "platform/app/Scenario.h"
#include "platform/app/ScenarioSteps.h"

using namespace zel;

namespace {

TEST(ScenarioParse, OddScriptsAreOneLineFaults) {
    std::string manySteps;
    for (int i = 0; i < 20001; ++i) manySteps += "wait 1\n";
    const std::pair<std::string, const char*> cases[] = {
        {std::string(10 << 20, 'x'), "s.scn: larger than 1048576 bytes"},
        {"wait 1\n" + std::string(5000, 'w') + "\n", "s.scn:2: longer than 4096 characters"},
        {manySteps, "s.scn:20001: more than 20000 steps"},
        {"nonsense " + std::string(4000, 'z'), "s.scn:1: unknown step \"nonsense zzz"},
        {"\"open", "s.scn:1: unterminated quote"},
    };
    for (const auto& [text, fault] : cases) {
        SCOPED_TRACE(fault);
        Scenario s;
        std::string err;
        EXPECT_FALSE(s.parse(text, "s.scn", err));
        EXPECT_EQ(err.rfind(fault, 0), 0u) << err.substr(0, 200);
        EXPECT_LT(err.size(), 200u);
    }
}

TEST(ScenarioParse, BlankLinesOfAnyKindAreSkipped) {
    Scenario s;
    std::string err;
    // \v and \f are blanks to the word splitter but not to the comment check.
    EXPECT_TRUE(s.parse("\v\n\f \n\t\r\nwait 1\n", "s.scn", err)) << err;
    EXPECT_EQ(s.steps().size(), 1u);
}

TEST(ScenarioParse, EndlessFilesStopAtTheCap) {
    for (const char* path : {"/dev/zero", "/dev/urandom"}) {
        SCOPED_TRACE(path);
        Scenario s;
        std::string err;
        EXPECT_FALSE(s.parseFile(path, err));
        EXPECT_EQ(err, std::string(path) + ": larger than 1048576 bytes");
    }
    Scenario s;
    std::string err;
    EXPECT_FALSE(s.parseFile("/nonexistent.scn", err));
    EXPECT_EQ(err, "/nonexistent.scn: cannot read the script");
}

// Two modules once both added "expect overlay", each with its own meaning, and the
// later one quietly replaced the other. A name added twice now stops the program.
TEST(ScenarioSteps, AStepNameAddedTwiceStopsTheProgram) {
    addEngineSteps();
    addEngineSteps();  // the engine's own set, once however often it is asked for
    auto pass = [](ScenarioContext&, const ScenarioStep&, std::string&) { return true; };
    Scenario::addStepKind("nothing twice", {2, 2, pass});
    Scenario s;
    std::string err;
    EXPECT_TRUE(s.parse("nothing twice\nexpect overlay none\nkey press Return\nframes 1\n", "s.scn", err)) << err;
    for (const char* key : {"nothing twice", "expect overlay", "key press", "frames"}) {
        SCOPED_TRACE(key);
        EXPECT_DEATH(Scenario::addStepKind(key, {2, 2, pass}),
                     std::string("^zelvorin: the scenario step \"") + key + "\" is added twice");
    }
}

}  // namespace
