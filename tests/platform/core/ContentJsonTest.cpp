// The capped readers every content, settings and script file goes through:
// sizes, nesting and list lengths are refused with a short reason, endless
// files stop at the cap, error text never holds a whole value, names stay in
// their folders, and the plain field codecs refuse what is not their type.
#include <gtest/gtest.h>

#include "platform/core/ClassInfo.h"
#include "platform/core/ContentJson.h"
#include "platform/core/FieldTraits.h"
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace zel;

namespace {

// Builds `depth` copies of `open`, then `inner`, then `depth` copies of `close`, so nested(2, "[",
// "]") gives [[1]]. The text is assembled in loops, so a depth of 100000 costs the test itself no
// recursion.
std::string nested(int depth, const std::string& open, const std::string& close, const std::string& inner = "1") {
    std::string s;
    for (int i = 0; i < depth; ++i) s += open;
    s += inner;
    for (int i = 0; i < depth; ++i) s += close;
    return s;
}

// An array of `n` zeros: the comma goes before every entry but the first, so list(3) gives [0,0,0]
// and list(0) gives [].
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
    // Depth and entry count are tried on both sides of their limits: 64 levels and 10000 entries
    // pass, one more of either is refused. The case with brackets in a string also holds an
    // escaped quote; a scanner that took it for the end of the string would count the bracket
    // after it as structure. The big file is over the cap by four bytes, its brackets and quotes.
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
        // An empty reason means the text must be accepted.
        EXPECT_EQ(parseCappedJson(c.text, j, err), std::string(c.reason).empty()) << err;
        // Searching for an empty reason finds it at position 0, so for accepted texts this line
        // holds whatever `err` contains.
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;
    }
    nlohmann::json j;
    std::string err;
    EXPECT_TRUE(parseCappedJson("// [[[[\n{\"a\": 1 /* {{{ */}", j, err, true)) << "comments are not counted";
}

TEST(ContentJson, EndlessFilesStopAtTheCap) {
    // These devices never reach an end of file and report no useful size, so only a limit kept
    // while reading can stop them; a check of the file size beforehand would not.
    for (const char* path : {"/dev/zero", "/dev/urandom"}) {
        SCOPED_TRACE(path);
        std::string text, err;
        EXPECT_FALSE(readCappedFile(path, 1 << 16, text, err));
        EXPECT_EQ(err, std::string(path) + ": larger than 65536 bytes");
        // A refused read hands back none of the bytes it had taken in.
        EXPECT_TRUE(text.empty());
    }
    std::string text, err;
    EXPECT_FALSE(readCappedFile("/nonexistent/file", 10, text, err));
    EXPECT_EQ(err, "/nonexistent/file: cannot be read");
}

TEST(ContentJson, ErrorTextHoldsAShortPartOfAValue) {
    // Built, not parsed, and only ever moved: a copy of it would recurse as deep.
    nlohmann::json deep = 1;
    // Wraps from the inside out: each turn moves the value so far into a new one-element array,
    // giving 100000 levels.
    for (int i = 0; i < 100000; ++i) {
        nlohmann::json outer = nlohmann::json::array();
        outer.push_back(std::move(deep));
        deep = std::move(outer);
    }
    nlohmann::json wide = nlohmann::json::array();
    for (int i = 0; i < 100000; ++i) wide.push_back(i);
    // The library's dump() throws by default on a string that is not valid UTF-8, so the last
    // value checks that describing a bad value does not itself fail.
    nlohmann::json longText = std::string(1 << 20, 'x'), notUtf8 = std::string("\xff\xfe not UTF-8");
    for (const nlohmann::json* v : {&deep, &wide, &longText, &notUtf8}) {
        // The bound must hold for depth, for width, for one long string and for bytes that cannot
        // be printed as they are.
        EXPECT_LE(describeJson(*v).size(), kMaxDescribed);
        EXPECT_LE(jsonDescribe(*v).size(), 40u);
    }
    // A value that fits is shown whole, in compact form.
    EXPECT_EQ(describeJson(nlohmann::json::parse(R"({"a": [1, 2]})")), R"({"a":[1,2]})");
    EXPECT_EQ(cutForMessage(std::string(10 << 20, 'y')).size(), kMaxDescribed);
}

TEST(ContentJson, NamesStayInsideTheirFolder) {
    // Refused here are parent steps at the start or in the middle, an absolute path, a backslash,
    // the empty name and a name with an extension. A single folder level with a forward slash is
    // allowed.
    const std::pair<const char*, bool> names[] = {
        {"engine", true},       {"ride/RoadSegment", true}, {"../../outside/evil", false},
        {"/etc/passwd", false}, {"a/../b", false},          {"", false},
        {"a\\b", false},        {"remote.json", false},
    };
    for (const auto& [name, ok] : names) EXPECT_EQ(isContentName(name), ok) << name;
    // Passing true admits a name with its extension; the next line shows that it does not admit a
    // parent step.
    EXPECT_TRUE(isContentName("remote_config.json", true));
    EXPECT_FALSE(isContentName("../remote_config.json", true));
}

// decode() needs a context, but the plain codecs under test have no references to resolve, so this
// one discards whatever it is given.
struct NoReferences final : DecodeContext {
    void addReference(void*, std::string, ResolveFn) override {}
};

// Each plain codec refuses a value of another type with its own line, whatever
// the shape: no JSON type error escapes.
TEST(FieldCodecs, ValuesOfTheWrongShapeAreRefusedNotThrown) {
    // Each text is valid JSON yet wrong for all four types. Some have the right keys or a
    // plausible length with one bad element, so checking only the outer shape is not enough. 1e300
    // is a number, but far outside int, and converting such a double to int is undefined in C++,
    // so the range must be tested first.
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

namespace {

// Same type at every level and the same scalars (a dump keeps 1 apart from
// 1.0 and -0.0 from 0.0).
bool sameJson(const nlohmann::json& a, const nlohmann::json& b) {
    // Types are compared first because the library's own == treats 1 and 1.0 as equal.
    if (a.type() != b.type()) return false;
    if (a.is_object()) {
        if (a.size() != b.size()) return false;
        // The library's default object keeps its keys sorted, so equal objects line up when walked
        // in step. The size check above keeps `ib` from running past its end.
        for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib)
            if (ia.key() != ib.key() || !sameJson(*ia, *ib)) return false;
        return true;
    }
    if (a.is_array()) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!sameJson(a[i], b[i])) return false;
        return true;
    }
    return a.dump() == b.dump();
}

// Our reader against the JSON library's own parse: accepted or refused alike,
// and the same document when accepted.
void expectAsTheLibrary(std::string_view text, bool comments) {
    // Only the first 80 bytes go into the trace, as whole content files are passed here too.
    SCOPED_TRACE(std::string(text.substr(0, 80)) + (comments ? " (comments)" : ""));
    nlohmann::json ours;
    std::string err;
    bool ok = parseCappedJson(text, ours, err, comments);
    // With exceptions off, the library returns a discarded value for malformed text, which the
    // next line reads as a refusal.
    nlohmann::json lib = nlohmann::json::parse(text, nullptr, false, comments);
    ASSERT_EQ(ok, !lib.is_discarded()) << err;
    if (ok) EXPECT_TRUE(sameJson(ours, lib)) << ours.dump() << " vs " << lib.dump();
}

}  // namespace

TEST(ContentJson, ReadsEveryTextAsTheJsonLibraryDoes) {
    using namespace std::string_literals;
    // No expected results are listed, since the library's answer is the expectation. Texts with a
    // NUL byte need the `s` suffix: "[1]\0garbage"s keeps all 11 characters, while a plain literal
    // would end at the NUL and test just [1].
    const std::string cases[] = {
        // numbers: types, edges of 64 bits, exponents, signed zero, overflow, underflow
        "0",
        "-0",
        "-0.0",
        "1",
        "-1",
        "1.0",
        "1.5e3",
        "1E-3",
        "2e+2",
        "0.1",
        "123456789.987654321",
        "18446744073709551615",
        "18446744073709551616",
        "9223372036854775807",
        "-9223372036854775808",
        "-9223372036854775809",
        "1e308",
        "1e309",
        "-1e400",
        "1e-400",
        "4.9e-324",
        "2.2250738585072014e-308",
        "01",
        "-",
        "1.",
        ".5",
        "+1",
        "1e",
        "1e+",
        "0x10",
        "1.2.3",
        "[1,-2,3.25,-0,1e2]",
        // literals and structure
        "true",
        "false",
        "null",
        "tru",
        "truex",
        "nul",
        "[]",
        "{}",
        "[[]]",
        "[1,]",
        "[,1]",
        "{\"a\":1,}",
        "{\"a\" 1}",
        "{a:1}",
        "{\"a\":1,\"a\":2}",
        "{\"b\":[1,{\"c\":null}],\"a\":\"x\"}",
        "",
        " ",
        "[1] 2",
        "[1]]",
        "{\"a\":1}}",
        "\t\r\n[\t1\r\n]\n",
        // strings: escapes, surrogates, control characters, UTF-8
        "\"\"",
        "\"a\\\"b\\\\c\\/d\\be\\ff\\ng\\rh\\ti\"",
        "\"\\u0041\\u00e9\\u20ac\"",
        "\"\\ud83d\\ude00\"",
        "\"\\ud83d\"",
        "\"\\ude00\"",
        "\"\\ud83d\\u0041\"",
        "\"\\u12\"",
        "\"\\uZZZZ\"",
        "\"\\x\"",
        "\"abc",
        "\"a\tb\"",
        "\"a\nb\"",
        "\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\"",
        "\"\xc0\xaf\"",
        "\"\xed\xa0\x80\"",
        "\"\xf4\x90\x80\x80\"",
        "\"\xe2\x82\"",
        "\"\x80\"",
        "\"\xff\"",
        "\"\\u0000\"",
        // a byte order mark, NUL bytes
        "\xef\xbb\xbf[1]",
        "\xef\xbb[1]",
        "[1]\0garbage"s,
        "\0"s,
        "[1,\0]"s,
        "\"a\0\""s,
        // comments (refused unless allowed)
        "// c\n[1]",
        "/* c */[1]",
        "[1 /* c */, 2]",
        "[1] // end",
        "/* open",
        "/ [1]",
        "[1]/",
        "// c\r[1]",
        "// c\0[1]"s,
        "/* a\0 */[1]"s,
        "/**/1",
        "/*/1",
        "[1,// c\n2]",
    };
    // Each text runs with comments refused and allowed, so the switch must match the library in
    // both positions.
    for (const std::string& text : cases)
        for (bool comments : {false, true}) expectAsTheLibrary(text, comments);
}

TEST(ContentJson, ReadsEveryContentFileAsTheJsonLibraryDoes) {
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(ZEL_CONTENT_DIR)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        // Binary mode hands both parsers the file's exact bytes, line endings included.
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        expectAsTheLibrary(text.str(), false);
        expectAsTheLibrary(text.str(), true);
        ++files;
    }
    // Without a minimum count, a folder holding no JSON files would let the test pass having
    // compared nothing.
    EXPECT_GT(files, 20);
}
