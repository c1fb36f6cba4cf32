// The replay file: what is written reads back the same, a steady run is small,
// and every kind of bad file is refused with one line (never a crash, never a
// partial replay). The recorder and player meet on a real World: the player
// hands back the very dt and events the recorder kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/app/ReplayFile.h"
#include "platform/app/ReplayTape.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "support/TempDir.h"

namespace {

using zel::InputEvent;
using zel::ReplayFile;

// Builds replays in memory and checks that they survive three trips: through encode and decode,
// through a file on disk, and through a recorder and a player attached to a World. sampleRun
// supplies the data for the first two, while the last test records its own tape from a live World.
// A frame does not hold its events; it carries a start index and a count into one shared event
// list, so the two lists have to be filled in step. Everything is compared exactly except the
// track, whose points come back rounded.
ReplayFile sampleRun(std::size_t frames) {
    ReplayFile f;
    f.gameVersion = "1.2.3";
    f.random = {0xDEADBEEFCAFEF00DULL, 1, 2, 3};
    f.clock = {12.5, 13.25, 0.0125, 1.0, 750};
    f.width = 540;
    f.height = 960;
    f.scene = "SeaCity";
    f.setProperty("bike", 3);
    f.setProperty("int:NitrousCount", 42);
    for (std::size_t i = 0; i < frames; ++i) {
        // The start index is taken before this frame's events are pushed, so frame 0 starts at 0
        // and frame 50 at 4. Frames 5, 102, 199 and so on last 1400 units instead of 1000, which
        // keeps the run from being one unbroken repeat.
        zel::ReplayFrame fr{i % 97 == 5 ? 1400u : 1000u, static_cast<std::uint32_t>(f.events.size()), 0};
        if (i % 50 == 0) {
            InputEvent down;
            down.type = InputEvent::Type::PointerDown;
            down.position = {100.0, 200.5};
            InputEvent move;
            move.type = InputEvent::Type::PointerMove;
            move.position = {100.1, 201.0};  // not a float: kept whole
            InputEvent key;
            key.type = InputEvent::Type::ButtonDown;
            key.control = 7;
            InputEvent axis;
            axis.type = InputEvent::Type::Axis;
            axis.control = 50;
            axis.value = -0.75f;
            for (const InputEvent& e : {down, move, key, axis}) f.events.push_back(e);
            fr.eventCount = 4;
        }
        f.frames.push_back(fr);
        // One point per 12 frames gives 3000 points for 36000 frames. x climbs and drops back by
        // nearly 7 whenever i passes a multiple of 700, while z grows steadily to about 18690, so
        // both sudden jumps and large values are covered.
        if (i % 12 == 0) f.track.push_back({static_cast<float>(-3.25 + 0.01 * (i % 700)), -1104.015f + 0.55f * i});
    }
    return f;
}

TEST(ReplayFile, RoundTripsEveryFieldAndATenMinuteRunIsSmall) {
    ReplayFile f = sampleRun(36000);
    std::string bytes = f.encode();
    // Ten minutes at 60 frames a second with a press every 50 frames.
    EXPECT_LT(bytes.size(), 100u * 1024u);
    std::string err;
    auto back = ReplayFile::decode(bytes, "1.2.3", err);
    // Has to stop the test on failure, because the lines below dereference the result.
    ASSERT_TRUE(back) << err;
    EXPECT_EQ(back->random, f.random);
    EXPECT_EQ(back->clock.time, 12.5);
    EXPECT_EQ(back->clock.accumulator, 0.0125);
    EXPECT_EQ(back->clock.frame, 750u);
    EXPECT_EQ(back->scene, "SeaCity");
    EXPECT_EQ(back->width, 540);
    EXPECT_EQ(back->property("int:NitrousCount"), 42);
    // The loops below index the decoded lists by the original sizes, so a length mismatch must end
    // the test here.
    ASSERT_EQ(back->frames.size(), f.frames.size());
    ASSERT_EQ(back->events.size(), f.events.size());
    for (std::size_t i = 0; i < f.frames.size(); ++i) {
        ASSERT_EQ(back->frames[i].dtUnits, f.frames[i].dtUnits) << i;
        ASSERT_EQ(back->frames[i].eventCount, f.frames[i].eventCount) << i;
    }
    for (std::size_t i = 0; i < f.events.size(); ++i) {
        const InputEvent &a = f.events[i], &b = back->events[i];
        ASSERT_EQ(a.type, b.type);
        ASSERT_EQ(a.position.x, b.position.x);
        ASSERT_EQ(a.position.y, b.position.y);
        ASSERT_EQ(a.control, b.control);
        ASSERT_EQ(a.value, b.value);
    }
    // The ghost's track, to the centimetre and without drift.
    ASSERT_EQ(back->track.size(), f.track.size());
    // Every point is compared, right to the last, so a rounding error that added up along the
    // track would show. The z limit is wider because floats near 18690 are themselves about 0.002
    // apart.
    for (std::size_t i = 0; i < f.track.size(); ++i) {
        ASSERT_NEAR(back->track[i].x, f.track[i].x, 0.006) << i;
        ASSERT_NEAR(back->track[i].z, f.track[i].z, 0.02) << i;
    }
    // The headless frame is exactly 1000 units.
    EXPECT_EQ(ReplayFile::toSeconds(ReplayFile::toUnits(1.0 / 60.0)), 1.0 / 60.0);
}

TEST(ReplayFile, BadFilesAreRefusedWithOneLine) {
    const std::string good = sampleRun(600).encode();
    // Changes a single bit in a copy and leaves the length alone, so the checksum is what has to
    // notice it.
    auto flip = [&](std::size_t at) {
        std::string s = good;
        s[at] = static_cast<char>(s[at] ^ 0x20);
        return s;
    };
    std::string future = good;
    future[4] = 2;  // the format, little-endian
    // An intact file that carries 1.2.3; its case asks for 1.3.0, so the version is the sole
    // reason to refuse it.
    std::string oldVersion = sampleRun(10).encode();
    struct Case {
        const char* what;
        std::string bytes;
        std::string version;
        const char* says;
    } cases[] = {
        {"empty", "", "1.2.3", "not a replay file"},
        {"foreign", "PK\x03\x04 not ours at all", "1.2.3", "not a replay file"},
        {"header only", good.substr(0, 8), "1.2.3", "cut short"},
        {"truncated", good.substr(0, good.size() / 2), "1.2.3", "cut short"},
        {"one byte short", good.substr(0, good.size() - 1), "1.2.3", "cut short"},
        {"a byte flipped", flip(good.size() / 2), "1.2.3", "checksum"},
        {"bytes after the end", good + "x", "1.2.3", "after the end"},
        {"a future format", future, "1.2.3", "newer than this game's"},
        {"another game version", oldVersion, "1.3.0", "cannot be played exactly"},
    };
    // Each case starts with an empty message, so text left by an earlier refusal cannot satisfy
    // the search.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string err;
        EXPECT_FALSE(ReplayFile::decode(c.bytes, c.version, err));
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        EXPECT_EQ(err.find('\n'), std::string::npos);
    }
}

TEST(ReplayFile, SavedThroughATemporaryFileAndLoadedBack) {
    zel::test::TempDir dir;
    // Nothing here creates the replays folder, so saving has to make it first.
    auto path = dir.path() / "replays" / "SeaCity-last.zrp";
    std::string err;
    ASSERT_TRUE(zel::saveReplayFile(path, sampleRun(120), err)) << err;
    for (const auto& e : std::filesystem::directory_iterator(path.parent_path()))
        EXPECT_EQ(e.path().filename(), "SeaCity-last.zrp");  // no temporary left behind
    auto back = zel::loadReplayFile(path, "1.2.3", err);
    ASSERT_TRUE(back) << err;
    EXPECT_EQ(back->frames.size(), 120u);
    EXPECT_FALSE(zel::loadReplayFile(dir.path() / "missing.zrp", "1.2.3", err));
    // The path given is the folder itself, which exists but cannot be read as a replay; the
    // message checked next comes from this call.
    EXPECT_FALSE(zel::loadReplayFile(dir.path(), "1.2.3", err));
    EXPECT_NE(err.find("a folder"), std::string::npos);
}

TEST(ReplayTape, ThePlayerHandsBackWhatTheRecorderKept) {
    ReplayFile tape;
    {
        zel::World world;
        zel::Input& in = world.addModule(std::make_unique<zel::Input>());
        zel::ReplayRecorder rec(tape);
        // The recorder is attached twice because a frame has two halves: as the time filter it
        // sees and rounds the dt, and as the input tap it sees the events.
        world.setFrameTimeFilter(&rec);
        in.setTap(&rec);
        in.scripted()->keyDown("Space");
        world.tick(0.0171234);  // rounded to a unit, and the world runs the rounded dt
        // 1000 units are a sixtieth of a second, so 0.0171234 s is 1027.4 units, kept as 1027, and
        // the world runs 0.0171167 s.
        EXPECT_EQ(world.clock().frameTime(), ReplayFile::toSeconds(ReplayFile::toUnits(0.0171234)));
        in.scripted()->keyUp("Space");
        world.tick(1.0 / 60.0);
        world.tick(1.0 / 60.0);
    }
    ASSERT_EQ(tape.frames.size(), 3u);
    // Input queued before a tick belongs to that tick's frame: the press to the first, the release
    // to the second, and nothing to the third.
    EXPECT_EQ(tape.frames[0].eventCount, 1u);
    EXPECT_EQ(tape.frames[1].eventCount, 1u);
    EXPECT_EQ(tape.frames[2].eventCount, 0u);

    zel::World world;
    zel::Input& in = world.addModule(std::make_unique<zel::Input>());
    zel::ReplayPlayer player(tape);
    bool ended = false;
    player.onEnd = [&] { ended = true; };
    world.setFrameTimeFilter(&player);
    // Input takes ownership of its backend, but the player must also serve as the time filter.
    // This adapter is what Input owns; it holds a reference and forwards drain to the player.
    struct Feed final : zel::InputBackend {
        zel::ReplayPlayer& p;
        explicit Feed(zel::ReplayPlayer& p) : p(p) {}
        void drain(std::vector<InputEvent>& out) override { p.drain(out); }
    };
    in.setBackend(std::make_unique<Feed>(player));
    world.tick(0.5);  // the measured dt is not used: the recorded one is
    EXPECT_EQ(world.clock().frameTime(), ReplayFile::toSeconds(tape.frames[0].dtUnits));
    EXPECT_TRUE(in.keyWentDown("Space"));
    world.tick(0.5);
    EXPECT_TRUE(in.keyWentUp("Space"));
    world.tick(0.5);
    // Using up the third and last recorded frame does not end the replay. The end is reported by
    // the next tick, the first one that finds no frame left.
    EXPECT_FALSE(ended);
    world.tick(1.0 / 60.0);
    EXPECT_TRUE(ended);
}

}  // namespace
