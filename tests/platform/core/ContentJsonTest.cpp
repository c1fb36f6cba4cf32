// The capped readers every content, settings and script file goes through:
// sizes, nesting and list lengths are refused with a short reason, endless
// files stop at the cap, error text never holds a whole value, names stay in
// their folders, and the plain field codecs refuse what is not their type.
#include <gtest/gtest.h>

#include "platform/core/ClassInfo.h"
#include "platform/core/ContentJson.h"
#include "platform/core/FieldTraits.h"
#include "support/TempDir.h"

using namespace zel;

namespace {

// Repeats the opening text, then the inner value, then the closing text: nested(2, "[", "]") gives
// [[1]]. For objects the opening text must carry the key as well, as in {"a":, or the result is
// not valid JSON.
std::string nested(int depth, const std::string& open, const std::string& close, const std::string& inner = "1") {
    std::string s;
    for (int i = 0; i < depth; ++i) s += open;
    s += inner;
    for (int i = 0; i < depth; ++i) s += close;
    return s;
}

// The argument counts entries, not commas: list(3) gives [0,0,0] and list(0) gives an empty list.
std::string list(std::size_t n) {
    std::string s = "[";
    for (std::size_t i = 0; i < n; ++i) s += i ? ",0" : "0";
    return s + "]";
}

TEST(ContentJson, TextPastACapIsRefusedWithItsReason) {
    struct Case {
        const char* what;
        std::string text;
        const char* reason;  // empty: accepted
    };
    // The depth and length caps are tried on both sides, 64 against 65 levels and 10 000 against
    // 10 001 entries, so a cap that is off by one fails. The string case also has an escaped quote
    // followed by a bracket, which catches a scan that takes the escaped quote for the end of the
    // string. The big file passes the byte cap by the four characters around its text.
    const Case cases[] = {
        {"64 levels", nested(64, "[", "]"), ""},
        {"65 levels", nested(65, "[", "]"), "nested deeper than 64"},
        {"100 000 objects deep", nested(100000, "{\"a\":", "}"), "nested deeper than 64"},
        {"brackets in a string are text", "[\"" + std::string(1000, '[') + "\\\"[\"]", ""},
        {"10 000 entries", list(10000), ""},
        {"10 001 entries", list(10001), "more than 10000 entries"},
        {"a big file", "[\"" + std::string(kMaxContentBytes, 'x') + "\"]", "larger than"},
        {"malformed", "{\"a\": ", "malformed JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        nlohmann::json j;
        std::string err;
        EXPECT_EQ(parseCappedJson(c.text, j, err), std::string(c.reason).empty()) << err;
        // An accepted case has an empty reason, which find() locates at position 0 in whatever err
        // holds, so this check bites only for refused cases.
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;
    }
    nlohmann::json j;
    std::string err;
    EXPECT_TRUE(parseCappedJson("// [[[[\n{\"a\": 1 /* {{{ */}", j, err, true)) << "comments are not counted";
}

TEST(ContentJson, EndlessFilesStopAtTheCap) {
    // Neither device ever reports an end of file, so a reader that reads to the end before it
    // checks the size would not return.
    for (const char* path : {"/dev/zero", "/dev/urandom"}) {
        SCOPED_TRACE(path);
        std::string text, err;
        EXPECT_FALSE(readCappedFile(path, 1 << 16, text, err));
        // The cap passed in, 1 << 16, is the 65536 in the message.
        EXPECT_EQ(err, std::string(path) + ": larger than 65536 bytes");
        // A refused file hands back no partial text that a caller could go on to parse.
        EXPECT_TRUE(text.empty());
    }
    std::string text, err;
    EXPECT_FALSE(readCappedFile("/nonexistent/file", 10, text, err));
    EXPECT_EQ(err, "/nonexistent/file: cannot be read");
}

TEST(ContentJson, ErrorTextHoldsAShortPartOfAValue) {
    // Built, not parsed, and only ever moved: a copy of it would recurse as deep.
    nlohmann::json deep = 1;
    for (int i = 0; i < 100000; ++i) {
        nlohmann::json outer = nlohmann::json::array();
        outer.push_back(std::move(deep));
        deep = std::move(outer);
    }
    nlohmann::json wide = nlohmann::json::array();
    for (int i = 0; i < 100000; ++i) wide.push_back(i);
    nlohmann::json longText = std::string(1 << 20, 'x'), notUtf8 = std::string("\xff\xfe not UTF-8");
    // Each value is awkward in its own way: 100 000 levels deep, 100 000 entries wide, a mebibyte
    // of text, and bytes that are not UTF-8, on which the JSON library's dump() throws by default.
    for (const nlohmann::json* v : {&deep, &wide, &longText, &notUtf8}) {
        EXPECT_LE(describeJson(*v).size(), kMaxDescribed);
        // A separate helper from describeJson, despite the similar name, and with its own limit of
        // 40 characters.
        EXPECT_LE(jsonDescribe(*v).size(), 40u);
    }
    // A value that fits is shown whole, as compact JSON without spaces.
    EXPECT_EQ(describeJson(nlohmann::json::parse(R"({"a": [1, 2]})")), R"({"a":[1,2]})");
    EXPECT_EQ(cutForMessage(std::string(10 << 20, 'y')).size(), kMaxDescribed);
}

TEST(ContentJson, NamesStayInsideTheirFolder) {
    const std::pair<const char*, bool> names[] = {
        {"engine", true},       {"ride/RoadSegment", true}, {"../../outside/evil", false},
        {"/etc/passwd", false}, {"a/../b", false},          {"", false},
        {"a\\b", false},        {"remote.json", false},
    };
    for (const auto& [name, ok] : names) EXPECT_EQ(isContentName(name), ok) << name;
    // The flag lets a name carry its extension, which is refused without it, as for "remote.json"
    // above. It does not lift the rule against climbing out with "..".
    EXPECT_TRUE(isContentName("remote_config.json", true));
    EXPECT_FALSE(isContentName("../remote_config.json", true));
}

// decode() needs a context to hand references to. The four codecs tried here hold plain values, so
// this one can drop whatever it is given.
struct NoReferences final : DecodeContext {
    void addReference(void*, std::string, ResolveFn) override {}
};

// Each plain codec refuses a value of another type with its own line, whatever
// the shape: no JSON type error escapes.
TEST(FieldCodecs, ValuesOfTheWrongShapeAreRefusedNotThrown) {
    // Each text is wrong for all four types at once. ["a", 0, 0, 0] has a quaternion's length but
    // holds text, and 1e300 is a number yet far outside the range of int.
    const char* odd[] = {R"({"x": "a", "y": 1, "z": 2})",
                         R"({"x": [], "y": {}, "z": null})",
                         R"(["a", 0, 0, 0])",
                         R"([0, 0, "w", 1])",
                         R"({"r": "1", "g": 0, "b": 0})",
                         R"([[1], 2, 3])",
                         R"(1e300)",
                         R"(-1e300)"};
    for (const char* text : odd) {
        SCOPED_TRACE(text);
        const nlohmann::json v = nlohmann::json::parse(text);
        NoReferences refs;
        std::string err;
        Vec3 vec;
        Quat q;
        Color c;
        int i = 0;
        EXPECT_FALSE(FieldTraits<Vec3>::ops().decode(&vec, v, refs, err));
        EXPECT_FALSE(FieldTraits<Quat>::ops().decode(&q, v, refs, err));
        EXPECT_FALSE(FieldTraits<Color>::ops().decode(&c, v, refs, err));
        EXPECT_FALSE(FieldTraits<int>::ops().decode(&i, v, refs, err));
        EXPECT_FALSE(err.empty());
    }
}

}  // namespace
