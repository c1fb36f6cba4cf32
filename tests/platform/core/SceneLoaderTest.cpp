// Scene files: faults are one line with file, object path, field and what was
// expected; includes merge onto their template; aliases, kept objects and
// background loads.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/core/Log.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "support/Probe.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

using namespace zel;
using namespace zel::test;

namespace {

// A faulty input and the fragments its error must contain. Every fragment has to appear, in any
// order, so the wording around them may change without breaking a test.
struct FaultCase {
    const char* what;
    const char* json;
    std::vector<std::string> mentions;
};

TEST(SceneLoader, EveryFaultFailsTheLoadWithOneClearLine) {
    // The misspelt "numbr" must be answered with the field "number", which the given text does not
    // contain, so the message has to list or suggest the real name. The dangling reference sits on
    // a child, so its path must read /A/B and not just the root object.
    const FaultCase cases[] = {
        {"malformed JSON", R"({"objects": [ {"name": "A", ] })", {"<Bad>", "malformed JSON"}},
        {"unknown class",
         R"({"objects": [{"name": "A", "behaviours": [{"class": "Nope"}]}]})",
         {"/A", "Nope", "unknown class"}},
        {"unknown field",
         R"({"objects": [{"name": "A", "behaviours": [{"class": "Probe", "numbr": 1}]}]})",
         {"/A", "Probe.numbr", "unknown field", "number"}},
        {"wrong type",
         R"({"objects": [{"name": "A", "behaviours": [{"class": "Probe", "number": "seven"}]}]})",
         {"/A", "Probe.number", "a whole number", "\"seven\""}},
        {"dangling reference",
         R"({"objects": [{"name": "A", "children": [{"name": "B", "behaviours": [{"class": "Probe", "other": "/Gone"}]}]}]})",
         {"/A/B", "Probe.other", "dangling", "/Gone"}},
        {"run state set",
         R"({"objects": [{"name": "A", "behaviours": [{"class": "Probe", "frames": 3}]}]})",
         {"Probe.frames", "run state"}},
        {"a limit the class checks",
         R"({"objects": [{"name": "A", "behaviours": [{"class": "DemoSpawner"}]}]})",
         {"/A", "DemoSpawner", "ballTemplate"}},
        {"binding to a missing method",
         R"({"objects": [{"name": "A", "behaviours": [{"class": "Probe"}]}, {"name": "K", "behaviours": [{"class": "BindingProbe", "onPress": {"target": "/A", "method": "pong"}}]}]})",
         {"/K", "BindingProbe.onPress", "pong"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for each case, so that the object count at the end starts from nothing.
        TestWorld tw;
        // A good scene runs first, so there is something a failed load could damage.
        ASSERT_TRUE(tw.loadText(R"({"objects": [{"name": "Old", "behaviours": [{"class": "Probe"}]}]})", "Old"));
        // Clears what was logged before, so the count of one below belongs to the failing load
        // alone.
        Log::clear();
        EXPECT_FALSE(tw.loadText(c.json, "Bad"));
        for (const auto& m : c.mentions) EXPECT_NE(tw.lastError().find(m), std::string::npos) << tw.lastError();
        EXPECT_EQ(Log::errorCount(), 1u);
        EXPECT_EQ(tw.lastError().find('\n'), std::string::npos);
        // The running scene is untouched and nothing half-built is left.
        EXPECT_EQ(tw->scenes().activeName(), "Old");
        EXPECT_NE(tw.find("/Old"), nullptr);
        // The one live object is Old. Any more would be left over from the refused scene.
        EXPECT_EQ(tw->liveObjects(), 1u);
    }
}

// A content folder holding one template with two behaviours of one class
// around another, and a template that includes it.
class Includes : public ::testing::Test {
protected:
    // T holds Probe, BoxCollider, Probe. With a collider between the two probes, matching by
    // position in the list and matching by class give different results, so the tests can tell
    // them apart.
    void SetUp() override {
        std::filesystem::create_directories(dir / "templates");
        writeFile(dir / "templates/T.json", R"({"name": "T", "tag": "t",
            "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
            "behaviours": [{"class": "Probe", "number": 1, "other": "./A"}, {"class": "BoxCollider", "size": [1, 1, 1]},
                           {"class": "Probe", "number": 2, "other": "./A"}],
            "children": [{"name": "A"}]})");
        // Outer's only Probe entry lands on T's first Probe, changing its number from 1 to 7 and
        // leaving the second at 2.
        writeFile(dir / "templates/Outer.json", R"({"include": "T", "name": "Outer",
            "behaviours": [{"class": "Probe", "number": 7}]})");
    }
    // Wraps the objects in a scene and parses it with the temporary folder as the content root,
    // where includes look under templates/. It returns null on a fault, with the reason in err.
    std::shared_ptr<ParsedScene> parse(const std::string& objects) {
        return parseSceneText(R"({"objects": [)" + objects + "]}", "S", "S.json", dir.path().string(), err);
    }
    TempDir dir;
    std::string err;
};

TEST_F(Includes, AnEntryMergesOntoTheNthBehaviourOfItsClassAndTheTransformPerField) {
    auto s = parse(R"({"include": "T", "name": "U", "transform": {"position": [9, 9, 9]},
        "behaviours": [{"class": "Probe"}, {"class": "Probe", "number": 5}, {"class": "Light", "type": "ambient"}]},
        {"include": "Outer", "transform": {"rotation": [0, 0, 45]}})");
    ASSERT_TRUE(s) << err;
    // What is checked is the merged JSON after includes are expanded. No world exists here and no
    // object is built.
    const auto& u = s->doc["objects"][0];
    EXPECT_EQ(u["name"], "U");
    EXPECT_EQ(u["tag"], "t");
    // Only the position was given, so rotation and scale still come from the template.
    EXPECT_EQ(u["transform"],
              nlohmann::json::parse(R"({"position": [9, 9, 9], "rotation": [0, 90, 0], "scale": [2, 2, 2]})"));
    // The first Probe keeps every field, the second changes its number only,
    // the collider between them is untouched and the Light is added.
    EXPECT_EQ(u["behaviours"], nlohmann::json::parse(R"([
        {"class": "Probe", "number": 1, "other": "./A"}, {"class": "BoxCollider", "size": [1, 1, 1]},
        {"class": "Probe", "number": 5, "other": "./A"}, {"class": "Light", "type": "ambient"}])"));
    EXPECT_EQ(u["children"], nlohmann::json::parse(R"([{"name": "A"}])"));
    // A template that includes another carries its own override, and the scene's lands on top.
    const auto& outer = s->doc["objects"][1];
    // The scene's entry gives no name, so the one from Outer.json stands, over the "T" of the
    // template it includes.
    EXPECT_EQ(outer["name"], "Outer");
    EXPECT_EQ(outer["behaviours"][0]["number"], 7);
    // Index 2, because the collider sits between the two probes. Outer overrode the first probe
    // only.
    EXPECT_EQ(outer["behaviours"][2]["number"], 2);
    EXPECT_EQ(outer["transform"]["rotation"], nlohmann::json::parse("[0, 0, 45]"));
    // Neither the scene nor Outer sets a position, so this one comes through two levels of include
    // from T.
    EXPECT_EQ(outer["transform"]["position"], nlohmann::json::parse("[1, 2, 3]"));
}

TEST_F(Includes, AnOverrideTheTemplateCannotTakeIsAFaultNamingFileObjectAndField) {
    // The "at most" figure is the number of behaviours of that class in the template: two probes,
    // one collider. In the second case the entry has no name, so its path uses the template's and
    // reads /P/T.
    const FaultCase cases[] = {
        {"a third entry of a class the template has twice",
         R"({"include": "T", "name": "U", "behaviours": [{"class": "Probe"}, {"class": "Probe"}, {"class": "Probe", "number": 3}]})",
         {"S.json", "/U", "Probe", "at most 2", "\"T\""}},
        {"a second entry of a class it has once, below a parent",
         R"({"name": "P", "children": [{"include": "T", "behaviours": [{"class": "BoxCollider"}, {"class": "BoxCollider"}]}]})",
         {"S.json", "/P/T", "BoxCollider", "at most 1"}},
        {"an entry with no class", R"({"include": "T", "behaviours": [{"number": 3}]})", {"/T", "behaviours", "class"}},
        {"a transform that is not an object", R"({"include": "T", "transform": [1, 2, 3]})", {"/T", "transform"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // err belongs to the fixture and outlives each case, so an earlier message could otherwise
        // satisfy the checks below.
        err.clear();
        EXPECT_FALSE(parse(c.json));
        for (const auto& m : c.mentions) EXPECT_NE(err.find(m), std::string::npos) << err;
    }
}

TEST(SceneLoader, BindingsResolveAndFireTheNamedMethodWithItsArgument) {
    TestWorld tw;
    ASSERT_TRUE(tw.loadText(R"({"objects": [
        {"name": "A", "behaviours": [{"class": "Probe"}]},
        {"name": "K", "behaviours": [{"class": "BindingProbe",
            "onPress": {"target": "/A", "method": "pingInt", "arg": 5}}]}]})"))
        << tw.lastError();
    // Drops the hooks from the load, leaving only what the binding causes.
    journal().clear();
    // The binding sits on K but its target is A, so the line in the journal carries A's name.
    tw.get<BindingProbe>("K")->onPress.fire();
    EXPECT_EQ(journal(), (std::vector<std::string>{"A:pingInt 5"}));
}

TEST(SceneLoader, AliasesReachTheCanonicalSceneAndKeptObjectsSurviveALoad) {
    TestWorld tw;
    ASSERT_TRUE(tw.loadScene("demo")) << tw.lastError();
    // Loaded through the alias, yet the active scene reports its canonical name.
    EXPECT_EQ(tw->scenes().activeName(), "Demo");
    GameObject& keeper = tw->createObject("Keeper");
    keeper.add<Probe>();
    tw->keepAcrossLoads(keeper);
    // Lets the new object's first hooks run before the journal is cleared. Otherwise they could
    // show up later and look like a second waking.
    tw.frame();
    journal().clear();
    ASSERT_TRUE(tw->scenes().load("Demo"));
    // The load above is only a request. The scene is exchanged during this frame, so nothing can
    // be checked before it.
    tw.frame();
    // The first load through the alias and the one just made. The refused one below comes later
    // and is not part of the count.
    EXPECT_EQ(tw->scenes().loadsDone(), 2);
    EXPECT_NE(tw.find("/Keeper"), nullptr);
    EXPECT_TRUE(journal().empty());  // kept objects are not woken again
    // An unknown name is refused in the call itself, without waiting for a frame, and is also
    // logged.
    EXPECT_FALSE(tw->scenes().load("NoSuchScene"));
    EXPECT_TRUE(tw.logged("NoSuchScene"));
}

TEST(SceneLoader, BackgroundLoadIsBuiltAtTheEndOfAFrameAndALaterRequestWins) {
    TestWorld tw;
    tw->scenes().setFramedBackgroundLoads(false);  // as with a window: built once parsed
    ASSERT_TRUE(tw.loadText(R"({"objects": [{"name": "Old"}]})", "Old"));
    // Both requests reach the same scene, by name and by alias, but each has its own operation.
    // The second replaces the first and does not share its result.
    auto first = tw->scenes().loadAsync("Demo");
    auto second = tw->scenes().loadAsync("demo");
    // Parsing runs on a worker: give it real time, frame by frame.
    for (int i = 0; i < 1000 && !second->done; ++i) {
        tw.frame();
        if (!second->done) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(second->done);
    EXPECT_FALSE(second->failed);
    EXPECT_FALSE(first->done);  // replaced, never built
    EXPECT_EQ(tw->scenes().activeName(), "Demo");
    EXPECT_EQ(tw.find("/Old"), nullptr);
    // Counts Old and the second request. The replaced one adds nothing.
    EXPECT_EQ(tw->scenes().loadsDone(), 2);
}

// Framed (headless), a load arrives on its set frame however fast the worker
// is: after a worker long done, not one frame early; a replaced one never.
TEST(SceneLoader, FramedBackgroundLoadArrivesOnItsSetFrame) {
    TestWorld tw;
    ASSERT_TRUE(tw.loadText(R"({"objects": [{"name": "Old"}]})", "Old"));
    auto replaced = tw->scenes().loadAsync("DemoMenu");
    // Puts one frame between the two requests. If the second inherited the first one's count, it
    // would arrive a frame early and fail the loop below.
    tw.frame();
    auto op = tw->scenes().loadAsync("Demo");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the worker is done by now
    // Runs one frame fewer than the set number, and the load must still be pending after each. The
    // single frame after the loop is the one that delivers it.
    for (int i = 1; i < SceneManager::kFramedLoadFrames; ++i) {
        tw.frame();
        ASSERT_FALSE(op->done) << "frame " << i;
        ASSERT_EQ(op->progress(), 0.0f);  // nothing the game reads shows the worker's pace
    }
    tw.frame();
    EXPECT_TRUE(op->done);
    EXPECT_FALSE(op->failed);
    EXPECT_FALSE(replaced->done);
    EXPECT_EQ(tw->scenes().activeName(), "Demo");
    EXPECT_EQ(tw->scenes().loadsDone(), 2);
}

TEST(SceneLoader, UnloadTellsBehavioursTheirSceneIsUnloading) {
    TestWorld tw;
    ASSERT_TRUE(tw.loadText(R"({"objects": [{"name": "U", "behaviours": [{"class": "UnloadProbe"}]}]})"));
    // loadNow exchanges the scenes within the call, so no frame is needed before the check.
    ASSERT_TRUE(tw->scenes().loadNow("Demo"));
    // A static flag, because the behaviour that set it has gone with its scene.
    EXPECT_TRUE(UnloadProbe::sawUnloading);
}

}  // namespace

// Scenes no editor would write: each is one line of fault and the load fails,
// never a JSON type error, a stack overflow or a wrapped number.
TEST(SceneLoader, OddScenesAreOneLineFaults) {
    // Each level opens an object and a list and closes both again, so depth counts objects while
    // the JSON nests twice as fast: 30 000 children are some 60 000 levels of brackets.
    auto deepChildren = [](int depth) {
        std::string s;
        for (int i = 0; i < depth; ++i) s += R"({"name": "N", "children": [)";
        s += R"({"name": "Leaf"})";
        for (int i = 0; i < depth; ++i) s += "]}";
        return R"({"objects": [)" + s + "]}";
    };
    std::string deepValue(100000, '[');
    deepValue += std::string(100000, ']');
    // One zero to start and 20 000 more, which is well past the cap of 10 000 entries.
    std::string bigList = "[0";
    for (int i = 0; i < 20000; ++i) bigList += ",0";
    bigList += "]";
    struct OddCase {
        const char* what;
        std::string json;
        std::vector<std::string> mentions;
    };
    // The numbers are chosen to look harmless if they wrap: 4294967296 is 2^32 and would become
    // layer 0 in 32 bits, and 18446744073709551615 is 2^64 - 1 and would become -1 as a signed
    // 64-bit value. Text that breaks a cap is reported against the file, <Bad>, and not against an
    // object.
    const OddCase cases[] = {
        {"a vector object holding text",
         R"({"objects": [{"name": "A", "behaviours": [{"class": "BoxCollider", "size": {"x": "wide", "y": 1, "z": 1}}]}]})",
         {"/A", "BoxCollider.size", "[x, y, z]"}},
        {"30 000 nested children", deepChildren(30000), {"<Bad>", "nested deeper than 64"}},
        {"a 100 000-deep value in a wrongly typed field",
         R"({"objects": [{"name": "A", "behaviours": [{"class": "Probe", "number": )" + deepValue + "}]}]}",
         {"<Bad>", "nested deeper than 64"}},
        {"a list of 20 000 entries",
         R"({"objects": [{"name": "A", "behaviours": [{"class": "BoxCollider", "size": )" + bigList + "}]}]}",
         {"<Bad>", "more than 10000 entries"}},
        {"a layer past int", R"({"objects": [{"name": "A", "layer": 4294967296}]})", {"/A", "layer", "0-31"}},
        {"a whole number past long long",
         R"({"objects": [{"name": "A", "behaviours": [{"class": "Probe", "number": 18446744073709551615}]}]})",
         {"/A", "Probe.number", "a whole number"}},
        {"a whole number as a huge real",
         R"({"objects": [{"name": "A", "behaviours": [{"class": "Probe", "number": 1e300}]}]})",
         {"/A", "Probe.number", "a whole number"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld tw;
        Log::clear();
        EXPECT_FALSE(tw.loadText(c.json, "Bad"));
        for (const auto& m : c.mentions) EXPECT_NE(tw.lastError().find(m), std::string::npos) << tw.lastError();
        EXPECT_EQ(Log::errorCount(), 1u);
        // Some of the refused values run to 200 000 characters, so a message that quoted one whole
        // would be far over this.
        EXPECT_LT(tw.lastError().size(), 300u) << "no whole value in the line";
    }
}

// Three ways an include can go wrong beyond a bad override: growth by multiplication, nesting
// inside a template file, and a name that leads out of the templates folder.
TEST_F(Includes, TemplatesThatMultiplyOrNestTooDeepOrLeaveTheFolderAreFaults) {
    // Each level includes the next a hundred times: a million objects from three small files.
    for (int level = 1; level <= 3; ++level) {
        // Levels 1 and 2 include the next level and level 3 holds plain objects, so the chain
        // ends. Expanded in full it would be 100 * 100 * 100 leaves, yet each file is small and
        // passes the size and list caps alone. Only a count across all includes can stop it.
        std::string children;
        for (int i = 0; i < 100; ++i)
            children += std::string(i ? ", " : "") +
                        (level < 3 ? R"({"include": "L)" + std::to_string(level + 1) + R"("})" : R"({"name": "X"})");
        writeFile(dir / ("templates/L" + std::to_string(level) + ".json"),
                  R"({"name": "L", "children": [)" + children + "]}");
    }
    // 70 levels against a cap of 64. The nesting is in the template and not in the scene, so the
    // fault must name Deep.json.
    writeFile(dir / "templates/Deep.json", std::string(70, '[') + std::string(70, ']'));
    // A real, well-formed file one folder above the templates. The include must therefore fail
    // because of its name and not because nothing is there.
    writeFile(dir / "outside.json", R"({"name": "Evil"})");
    const std::pair<const char*, const char*> cases[] = {
        {R"({"include": "L1"})", "more than 50000 objects"},
        {R"({"include": "Deep"})", "Deep.json: expected one JSON object (nested deeper than 64 levels)"},
        {R"({"include": "../outside"})", "expected a template name"},
    };
    for (const auto& [objects, fault] : cases) {
        SCOPED_TRACE(objects);
        EXPECT_FALSE(parse(objects));
        // Each case expects a different text, so a message kept from the case before cannot
        // satisfy this one.
        EXPECT_NE(err.find(fault), std::string::npos) << err;
    }
}
