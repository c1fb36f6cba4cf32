// The saved text of flags and arrays, byte for byte, and how damaged text reads.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "menus/PrefsArrayCodec.h"
#include "platform/core/Log.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/prefs/Prefs.h"

namespace {

using zel::Log;
using zel::LogLevel;
using zel::Prefs;

// Pins the exact stored text of flags, integer arrays and string arrays, and checks that text
// breaking the format reads as an empty array with one logged error. The store and the log are
// reached through static calls, so the fixture resets both around each test. The format tests
// write through the codec, look at the raw value through Prefs, then read back through the codec.
// The damage tests go the other way, planting raw text through Prefs and reading it through the
// codec.
class PrefsArrayCodecTest : public ::testing::Test {
protected:
    // A fresh memory store keeps keys such as "k", which several tests reuse, from carrying over.
    // The log is cleared because errors() scans all the lines it holds.
    void SetUp() override {
        Prefs::install(std::make_unique<zel::MemoryPrefsStore>());
        Log::clear();
        Log::setEcho(false, false);
    }
    // Log settings are static and outlive the fixture, so the echo switched off in SetUp has to be
    // turned on again here.
    void TearDown() override {
        Prefs::install(nullptr);
        Log::setEcho(true, true);
    }
    // Keeps only error lines, in logged order. Comparing the result with a one-element vector
    // therefore checks the wording and also that nothing else was logged as an error.
    static std::vector<std::string> errors() {
        std::vector<std::string> out;
        for (const auto& l : Log::lines())
            if (l.level == LogLevel::Error) out.push_back(l.text);
        return out;
    }
};

TEST_F(PrefsArrayCodecTest, FlagsAreTheIntegersOneAndZero) {
    EXPECT_FALSE(PrefsArrayCodec::GetBool("OnLoadData"));
    PrefsArrayCodec::SetBool("OnLoadData", true);
    // The fallback of -1 is neither flag value, so a key that was never written cannot pass for a
    // stored 0 or 1.
    EXPECT_EQ(Prefs::getInt("OnLoadData", -1), 1);
    EXPECT_TRUE(PrefsArrayCodec::GetBool("OnLoadData"));
    PrefsArrayCodec::SetBool("OnLoadData", false);
    EXPECT_EQ(Prefs::getInt("OnLoadData", -1), 0);
    EXPECT_FALSE(PrefsArrayCodec::GetBool("OnLoadData"));
    // Only exactly 1 is true.
    Prefs::setInt("OnLoadData", 2);
    EXPECT_FALSE(PrefsArrayCodec::GetBool("OnLoadData"));
    // The text "1" is not converted to the integer 1, so a flag saved as a string reads as false.
    Prefs::setString("OnLoadData", "1");
    EXPECT_FALSE(PrefsArrayCodec::GetBool("OnLoadData"));
}

// The first byte is the type, 1 for integers, followed by four bytes per element, lowest byte
// first. Five elements make 21 bytes, hence 28 Base64 characters without padding; an empty array
// is the type byte alone, "AQ==".
TEST_F(PrefsArrayCodecTest, IntegerArraysAreLittleEndianBlocksInBase64) {
    const std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    const std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    const struct {
        std::vector<std::int32_t> values;
        const char* text;
    } cases[] = {
        {{0, 0, 0, 0, 0}, "AQAAAAAAAAAAAAAAAAAAAAAAAAAA"},
        {{2, 1, 0, 0, 0}, "AQIAAAABAAAAAAAAAAAAAAAAAAAA"},
        {{}, "AQ=="},
        {{-1, 0x01020304}, "Af////8EAwIB"},  // 01 | ff ff ff ff | 04 03 02 01
        {{kMin, kMax}, "AQAAAID///9/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        PrefsArrayCodec::SetIntArray("verifyChallenge", c.values);
        EXPECT_EQ(Prefs::getString("verifyChallenge"), c.text);
        EXPECT_EQ(PrefsArrayCodec::GetIntArray("verifyChallenge"), c.values);
    }
    // An absent key is an ordinary empty array and logs nothing, unlike a key that holds an empty
    // string, which counts as damaged.
    EXPECT_TRUE(PrefsArrayCodec::GetIntArray("absent").empty());
    EXPECT_TRUE(errors().empty());
}

// The header is Base64 of the type byte 3 and then one length byte per element. "AwADAQI=" decodes
// to 3, 0, 3, 1, 2: the lengths of "", "a|b", "é" and the emoji. Lengths, not separators, divide
// the joined text, so the first bar ends the header and later ones are data.
TEST_F(PrefsArrayCodecTest, StringArraysAreAHeaderABarAndTheJoinedTexts) {
    const struct {
        std::vector<std::string> values;
        const char* text;
    } cases[] = {
        {{"1", "0", "0", "0", "0"}, "AwEBAQEB|10000"},
        {{}, "Aw==|"},
        // Lengths count UTF-16 units: "é" is one, the emoji two; a "|" inside
        // an element is only text.
        {{"", "a|b", "\xC3\xA9", "\xF0\x9F\x98\x80"}, "AwADAQI=|a|b\xC3\xA9\xF0\x9F\x98\x80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_TRUE(PrefsArrayCodec::SetStringArray("SelectedBike", c.values));
        EXPECT_EQ(Prefs::getString("SelectedBike"), c.text);
        EXPECT_EQ(PrefsArrayCodec::GetStringArray("SelectedBike"), c.values);
    }
    EXPECT_TRUE(PrefsArrayCodec::GetStringArray("absent").empty());
    EXPECT_TRUE(errors().empty());
}

// A length must fit one header byte, so 255 is the largest. The limit counts UTF-16 units, not
// bytes or characters: wide255 is accepted at 510 bytes, while pairs128 is refused with only 128
// characters.
TEST_F(PrefsArrayCodecTest, ElementsUpTo255Utf16UnitsAreKeptAndLongerOnesRefuseTheWrite) {
    const std::string e = "\xC3\xA9";             // one unit, two bytes
    const std::string grin = "\xF0\x9F\x98\x80";  // two units, four bytes
    std::string wide255;
    for (int i = 0; i < 255; ++i) wide255 += e;
    // The leading "x" makes the total odd: 1 + 127 * 2 = 255 units, exactly the limit, with a
    // two-unit character at the very end.
    std::string pairs254 = "x";
    for (int i = 0; i < 127; ++i) pairs254 += grin;  // 255 units
    for (const std::string& ok : {std::string(255, 'x'), wide255, pairs254}) {
        const std::vector<std::string> values = {"a", ok};
        ASSERT_TRUE(PrefsArrayCodec::SetStringArray("k", values));
        EXPECT_EQ(Prefs::getString("k"), "AwH/|a" + ok);  // header 3, 1, 255
        EXPECT_EQ(PrefsArrayCodec::GetStringArray("k"), values);
    }
    EXPECT_TRUE(errors().empty());

    std::string pairs128;
    for (int i = 0; i < 128; ++i) pairs128 += grin;  // 256 units in 512 bytes
    for (const std::string& tooLong : {std::string(256, 'x'), pairs128}) {
        Log::clear();
        const std::vector<std::string> values = {"a", tooLong};
        EXPECT_FALSE(PrefsArrayCodec::SetStringArray("k", values));
        EXPECT_EQ(errors(), std::vector<std::string>{"Strings cannot be longer than 255 characters when setting k"});
        // The key still holds the last array accepted by the loop above, the one with pairs254, so
        // a refused write changes nothing.
        EXPECT_EQ(PrefsArrayCodec::GetStringArray("k"), (std::vector<std::string>{"a", pairs254}));
    }
}

TEST_F(PrefsArrayCodecTest, RefusedEntriesLeaveTheOldValue) {
    const std::vector<std::string> old = {"1", "0"};
    ASSERT_TRUE(PrefsArrayCodec::SetStringArray("k", old));
    const struct {
        // Elements are C strings here because a std::string could not represent the null entry.
        std::vector<const char*> values;
        const char* error;
    } cases[] = {
        {{"a", nullptr}, "Can't save null entries in the string array when setting k"},
        {{"a", "\xFF"}, "Strings must be UTF-8 text when setting k"},
        {{"\xED\xA0\x80"}, "Strings must be UTF-8 text when setting k"},  // an encoded surrogate
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        Log::clear();
        EXPECT_FALSE(PrefsArrayCodec::SetStringArray("k", c.values));
        EXPECT_EQ(errors(), std::vector<std::string>{c.error});
        // "AwEB" is the header 3, 1, 1 of the old array. The valid "a" ahead of a bad entry must
        // not be stored either.
        EXPECT_EQ(Prefs::getString("k"), "AwEB|10");
    }
    // An empty C string is a valid element of length 0; only a null pointer is refused.
    const std::vector<const char*> plain = {"x", "", "yz"};
    EXPECT_TRUE(PrefsArrayCodec::SetStringArray("k", plain));
    EXPECT_EQ(PrefsArrayCodec::GetStringArray("k"), (std::vector<std::string>{"x", "", "yz"}));
}

// Damaged stored text: one error line, an empty array, the stored text left as
// it was, and the next good read unaffected.
TEST_F(PrefsArrayCodecTest, DamagedIntegerArraysReadAsEmptyWithOneErrorLine) {
    const std::string corrupt = "Corrupt preference file for k";
    const struct {
        std::string stored;
        std::string error;
    } cases[] = {
        {"!!!!", corrupt},                       // not Base64
        {"AQ=", corrupt},                        // not whole groups of four
        {"A===", corrupt},                       // padding where a digit must be
        {"AQ=A", corrupt},                       // padding inside
        {"A Q=", corrupt},                       // a blank
        {"", corrupt},                           // decodes to nothing
        {"AQID", corrupt},                       // 3 bytes: not 1 + 4n
        {"AQAAAAA", corrupt},                    // unpadded
        {"AwAAAAA=", "k is not a Int32 array"},  // 5 bytes, type 3
    };
    // Stored under its own key before any damage, so the loop can show that a failed read of "k"
    // does not disturb it.
    PrefsArrayCodec::SetIntArray("good", std::vector<std::int32_t>{7, -7});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        Log::clear();
        Prefs::setString("k", c.stored);
        EXPECT_TRUE(PrefsArrayCodec::GetIntArray("k").empty());
        EXPECT_EQ(errors(), std::vector<std::string>{c.error});
        // Reading must not repair or erase the damaged text.
        EXPECT_EQ(Prefs::getString("k"), c.stored);
        EXPECT_EQ(PrefsArrayCodec::GetIntArray("good"), (std::vector<std::int32_t>{7, -7}));
    }
    // A value of another type reads as an empty string: damaged too.
    Log::clear();
    Prefs::setInt("k", 5);
    EXPECT_TRUE(PrefsArrayCodec::GetIntArray("k").empty());
    EXPECT_EQ(errors(), std::vector<std::string>{corrupt});
}

// The header has to decode and carry type 3, and its lengths must then be met by whole characters.
// "AwEBAQEB|100" promises five one-unit elements but holds three, so the whole array is dropped
// rather than returned short.
TEST_F(PrefsArrayCodecTest, DamagedStringArraysReadAsEmptyWithOneErrorLine) {
    const std::string corrupt = "Corrupt preference file for k";
    const struct {
        std::string stored;
        std::string error;
    } cases[] = {
        {"AwEBAQEB", corrupt},                  // no bar
        {"|10000", corrupt},                    // bar at 0
        {"Aw=|1", corrupt},                     // bar at 3
        {"!!!!|1", corrupt},                    // header not Base64
        {"====|", corrupt},                     // header of padding only
        {"AwEBAQEB|100", corrupt},              // two elements missing (those read are dropped)
        {"AwI=|a", corrupt},                    // one character short
        {"AwE=|\xF0\x9F\x98\x80", corrupt},     // length 1 would split a two-unit character
        {"AwE=|\xFF", corrupt},                 // not UTF-8
        {"AwE=|\xC3", corrupt},                 // a character cut short by the end
        {"AQE=|1", "k is not a string array"},  // header type 1
    };
    ASSERT_TRUE(PrefsArrayCodec::SetStringArray("good", std::vector<std::string>{"a", "bc"}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        Log::clear();
        Prefs::setString("k", c.stored);
        EXPECT_TRUE(PrefsArrayCodec::GetStringArray("k").empty());
        EXPECT_EQ(errors(), std::vector<std::string>{c.error});
        EXPECT_EQ(Prefs::getString("k"), c.stored);
        EXPECT_EQ(PrefsArrayCodec::GetStringArray("good"), (std::vector<std::string>{"a", "bc"}));
    }
    Log::clear();
    Prefs::setFloat("k", 1.5f);
    EXPECT_TRUE(PrefsArrayCodec::GetStringArray("k").empty());
    EXPECT_EQ(errors(), std::vector<std::string>{corrupt});
    // Text after the last element is not an element.
    Prefs::setString("k", "AwE=|ab");
    // The header gives one element of length 1, so "a" is taken and the "b" left over is ignored
    // instead of making the text damaged.
    EXPECT_EQ(PrefsArrayCodec::GetStringArray("k"), std::vector<std::string>{"a"});
}

}  // namespace
