// The runner's --data-dir, --date and --offline, through Runner::run on a small
// scene whose behaviour reads what the game would see.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "platform/app/Runner.h"
#include "platform/core/Behaviour.h"
#include "platform/core/BehaviourRegistry.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/prefs/DataDirectory.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/SqlitePrefsStore.h"
#include "support/TempDir.h"

namespace zel {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one test and puts the old value back.
class EnvVar {
public:
    // Only the pointer is kept, so the name must outlive the object, as a string literal does.
    EnvVar(const char* name, const std::string& value) : name_(name) {
        // Copied before setenv, which may overwrite or move the text getenv points to. An unset
        // variable leaves old_ without a value, so the destructor can tell it from one set to an
        // empty string.
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~EnvVar() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// Counts the runs in the preferences and notes the date and network it saw.
class FlagProbe final : public Behaviour {
public:
    static inline Date seenDate;
    // Starts true so that false after an --offline run can only have come from onWake. Both fields
    // are static because the test has no instance of the behaviour to ask.
    static inline bool seenNetwork = true;
    void onWake() override {
        seenDate = Device::localDate();
        seenNetwork = Device::networkReachable();
        // The count relies on a missing key reading as 0: the first run in a new folder stores 1,
        // the next stores 2.
        Prefs::setInt("runs", Prefs::getInt("runs") + 1);
    }
};

class RunnerFlagsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false, true);
        BehaviourRegistry::add<FlagProbe>("FlagProbe");
        fs::create_directories(content_ / "scenes");
        test::writeFile(content_ / "scenes" / "Probe.json",
                        R"({"name": "Probe", "objects": [{"name": "P", "behaviours": [{"class": "FlagProbe"}]}]})");
    }
    // The data directory given to a run stays set after Runner::run returns, so it is cleared here
    // before the next test.
    void TearDown() override {
        setDataDirectory({});
        Device::reset();
    }
    int run(std::vector<std::string> flags) {
        // Everything is inserted before the first data() call below, because argv points into
        // these strings and growing the vector later could leave it dangling.
        flags.insert(flags.begin(), {"zelvorin", "--headless", "--frames", "2", "--scene", "Probe"});
        std::vector<char*> argv;
        for (auto& f : flags) argv.push_back(f.data());
        return Runner::run(static_cast<int>(argv.size()), argv.data());
    }

    test::TempDir content_;
    test::TempDir data_;
    // Must be declared after content_, since members are built in order and this initialiser reads
    // its path. Destruction runs backwards, so the variable is restored while content_ still
    // exists.
    EnvVar contentVar_{"ZELVORIN_CONTENT", content_.path().string()};
};

TEST_F(RunnerFlagsTest, DateOfflineAndDataDirReachTheGame) {
    fs::path dir = data_ / "saves";
    ASSERT_EQ(run({"--data-dir", dir.string(), "--date", "2024-02-29", "--offline"}), 0);
    EXPECT_EQ(FlagProbe::seenDate, (Date{2024, 2, 29}));
    EXPECT_FALSE(FlagProbe::seenNetwork);
    EXPECT_EQ(dataDirectory(), dir);
    ASSERT_EQ(run({"--data-dir", dir.string(), "--date", "2025-01-01"}), 0);
    EXPECT_EQ(FlagProbe::seenDate, (Date{2025, 1, 1}));

    // Both runs saved into the folder given, and the file was closed at exit.
    Prefs::install(SqlitePrefsStore::open(dir));
    // 0 + 1 from the first run, then 1 + 1 from the second; had the second begun on an empty
    // store, this would be 1.
    EXPECT_EQ(Prefs::getInt("runs"), 2);
    Prefs::install(nullptr);
}

TEST_F(RunnerFlagsTest, WithoutDataDirTheUserFolderIsUsed) {
    // Set before the run, so that its saves land in data_ and not in the real user folder.
    EnvVar xdg("XDG_DATA_HOME", data_.path().string());
    ASSERT_EQ(run({}), 0);
    EXPECT_TRUE(fs::exists(data_ / "zelvorin" / "prefs.sqlite"));
}

TEST(RunFlags, BadValuesAreRefused) {
    // 2023 is not a leap year. The seed 9223372036854775808 is 2^63, one past the largest signed
    // 64-bit number, and the negative seed is one below the smallest.
    const std::vector<std::vector<std::string>> bad = {
        {"--date", "2023-02-29"},
        {"--date", "24-02-29"},
        {"--date"},
        {"--data-dir"},
        {"--data-dir", ""},
        // Past the range: refused, never clamped to the largest number.
        {"--seed", "9223372036854775808"},
        {"--seed", "-9223372036854775809"},
        {"--seed", "1e3"},
        {"--frames", "9223372036854775808"},
        {"--frames", "-1"},
        {"--frames", " 5"},
        {"--scene", ""},
        {"--report", ""},
        {"--script", ""},
        {"--screenshot", ""},
    };
    for (const auto& args : bad) {
        SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args[1] : ""));
        std::string err;
        EXPECT_FALSE(parseRunOptions(args, err));
        EXPECT_NE(err.find(args[0]), std::string::npos) << err;
    }
    std::string err;
    auto o = parseRunOptions({"--offline", "--date", "2000-02-29", "--data-dir", "d"}, err);
    ASSERT_TRUE(o) << err;
    EXPECT_TRUE(o->offline);
    EXPECT_EQ(o->date, (Date{2000, 2, 29}));
    EXPECT_EQ(o->dataDir, "d");
    o = parseRunOptions({"--seed", "9223372036854775807", "--frames", "9223372036854775807"}, err);
    ASSERT_TRUE(o) << err;
    // The limit itself is accepted; one more is in the refused list above.
    EXPECT_EQ(o->seed, 9223372036854775807ull);
    EXPECT_EQ(o->frames, 9223372036854775807ll);
}

// A switch of the game's own: listed by --help, run when given, and only then.
TEST_F(RunnerFlagsTest, TheGamesOwnSwitchesAreListedAndRunWhenGiven) {
    // Static, so the lambda can reach it without a capture and it outlives the test body, however
    // long Runner keeps the handler.
    static int turnedOn = 0;
    Runner::addSwitch("--probe-switch", "turns the probe on", [] { ++turnedOn; });
    EXPECT_NE(runUsage().find("  --probe-switch    turns the probe on\n"), std::string::npos) << runUsage();
    ASSERT_EQ(run({"--data-dir", (data_ / "d").string()}), 0);
    EXPECT_EQ(turnedOn, 0);
    ASSERT_EQ(run({"--probe-switch", "--data-dir", (data_ / "d").string()}), 0);
    EXPECT_EQ(turnedOn, 1);
    std::string err;
    // A switch takes no value: the argument is compared whole, and the error repeats it whole.
    EXPECT_FALSE(parseRunOptions({"--probe-switch=1"}, err));
    EXPECT_NE(err.find("unknown flag --probe-switch=1"), std::string::npos) << err;
}

TEST(DataDirectory, EmptyXdgDataHomeCountsAsUnset) {
    EnvVar home("HOME", "/home/rider");
    EnvVar xdg("XDG_DATA_HOME", "");
    EXPECT_EQ(defaultDataDirectory(), fs::path("/home/rider/.local/share/zelvorin"));
    setenv("XDG_DATA_HOME", "/data", 1);
    EXPECT_EQ(defaultDataDirectory(), fs::path("/data/zelvorin"));
    setDataDirectory("/elsewhere");
    EXPECT_EQ(dataDirectory(), fs::path("/elsewhere"));
    // An empty path drops the override, and the lookup goes back to the environment. There is no
    // fixture here to do it afterwards.
    setDataDirectory({});
    EXPECT_EQ(dataDirectory(), fs::path("/data/zelvorin"));
}

}  // namespace
}  // namespace zel
