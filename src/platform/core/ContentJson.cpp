// Capped reads of content, settings and script files (see the header).
#include "platform/core/ContentJson.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>

namespace zel {

namespace {

// Nesting and list lengths, checked on the text before the JSON library sees
// it: the library's own parse is iterative, but copying, dumping and our
// readers recurse, and a million-entry list is a million allocations.
bool checkShape(std::string_view text, bool comments, std::string& err) {
    std::size_t items[kMaxJsonDepth + 1] = {};
    int depth = 0;
    bool inString = false;
    // Only quotes, brackets, commas and (with comments) slashes change what
    // follows; runs of anything else are skipped a byte at a time without the
    // checks below.
    static const auto plain = [] {
        std::array<bool, 256> t{};
        t.fill(true);
        for (unsigned char c : std::string_view("\"[]{},/")) t[c] = false;
        return t;
    }();
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (inString) {
            while (i < n && text[i] != '"' && text[i] != '\\') ++i;
            if (i >= n) break;
            if (text[i] == '\\') ++i;  // the escaped character cannot end the string
            else inString = false;
            continue;
        }
        while (i < n && plain[static_cast<unsigned char>(text[i])]) ++i;
        if (i >= n) break;
        const char c = text[i];
        if (comments && c == '/' && i + 1 < text.size() && (text[i + 1] == '/' || text[i + 1] == '*')) {
            const bool line = text[i + 1] == '/';
            std::size_t end = text.find(line ? "\n" : "*/", i + 2);
            if (end == std::string_view::npos) break;  // the parser reports an open comment
            i = end + (line ? 0 : 1);
            continue;
        }
        switch (c) {
            case '"': inString = true; break;
            case '[':
            case '{':
                if (++depth > kMaxJsonDepth) {
                    err = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
                    return false;
                }
                items[depth] = 1;
                break;
            case ',':
                if (depth > 0 && ++items[depth] > kMaxJsonItems) {
                    err = "a list or object of more than " + std::to_string(kMaxJsonItems) + " entries";
                    return false;
                }
                break;
            case ']':
            case '}':
                if (depth > 0) --depth;
                break;
            default: break;
        }
    }
    return true;
}

// A reader for the JSON the game loads, giving exactly what
// nlohmann::json::parse gives (same values, same number types, the same texts
// refused) at a fraction of the cost: strings are copied a run at a time, not a
// character at a time, and numbers are read with std::from_chars. The shape
// was checked before it runs; a document nested deeper than that check allows
// (which only a comment the check reads differently can hide) is handed to
// the library's own parse, which is iterative.
class FastJson {
public:
    FastJson(std::string_view text, bool comments)
        : p_(text.data()), end_(text.data() + text.size()), comments_(comments) {}

    // False for a text the library refuses; tooDeep() then says whether the
    // library must be asked instead.
    bool document(nlohmann::json& out) {
        if (end_ - p_ >= 1 && static_cast<unsigned char>(*p_) == 0xEF) {  // a UTF-8 byte order mark
            if (end_ - p_ < 3 || static_cast<unsigned char>(p_[1]) != 0xBB || static_cast<unsigned char>(p_[2]) != 0xBF)
                return false;
            p_ += 3;
        }
        if (!value(out, 0)) return false;
        // The library takes a NUL byte for the end of the text, as in a C string.
        return space() && (p_ == end_ || *p_ == '\0');
    }
    bool tooDeep() const { return tooDeep_; }

private:
    const char* p_;
    const char* end_;
    bool comments_;
    bool tooDeep_ = false;

    // Skips white space and, if allowed, comments; false for a broken comment.
    bool space() {
        while (p_ != end_) {
            char c = *p_;
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
                ++p_;
            } else if (c == '/' && comments_) {
                if (end_ - p_ < 2) return false;
                if (p_[1] == '/') {
                    p_ += 2;
                    while (p_ != end_ && *p_ != '\n' && *p_ != '\r' && *p_ != '\0') ++p_;
                    if (p_ != end_) ++p_;  // the library reads the end of the line as part of the comment
                } else if (p_[1] == '*') {
                    const char* close = nullptr;
                    for (const char* q = p_ + 2; q + 1 < end_ && *q != '\0'; ++q)
                        if (q[0] == '*' && q[1] == '/') {
                            close = q;
                            break;
                        }
                    if (!close) return false;
                    p_ = close + 2;
                } else {
                    return false;
                }
            } else {
                break;
            }
        }
        return true;
    }

    bool literal(std::string_view word) {
        if (static_cast<std::size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word)
            return false;
        p_ += word.size();
        return true;
    }

    bool value(nlohmann::json& out, int depth) {
        if (!space() || p_ == end_) return false;
        switch (*p_) {
            case '{': return object(out, depth + 1);
            case '[': return array(out, depth + 1);
            case '"': {
                std::string s;
                if (!string(s)) return false;
                out = std::move(s);
                return true;
            }
            case 't': return literal("true") && (out = true, true);
            case 'f': return literal("false") && (out = false, true);
            case 'n': return literal("null") && (out = nullptr, true);
            default: return number(out);
        }
    }

    bool object(nlohmann::json& out, int depth) {
        if (depth > kMaxJsonDepth) return tooDeep_ = true, false;
        ++p_;
        out = nlohmann::json::object();
        auto& members = *out.get_ptr<nlohmann::json::object_t*>();
        if (!space() || p_ == end_) return false;
        if (*p_ == '}') return ++p_, true;
        while (true) {
            std::string key;
            if (!space() || p_ == end_ || *p_ != '"' || !string(key)) return false;
            if (!space() || p_ == end_ || *p_ != ':') return false;
            ++p_;
            // Read straight into the member; a repeated key keeps its last value.
            if (!value(members[std::move(key)], depth)) return false;
            if (!space() || p_ == end_) return false;
            if (*p_ == '}') return ++p_, true;
            if (*p_ != ',') return false;
            ++p_;
        }
    }

    bool array(nlohmann::json& out, int depth) {
        if (depth > kMaxJsonDepth) return tooDeep_ = true, false;
        ++p_;
        out = nlohmann::json::array();
        auto& items = *out.get_ptr<nlohmann::json::array_t*>();
        if (!space() || p_ == end_) return false;
        if (*p_ == ']') return ++p_, true;
        while (true) {
            items.emplace_back();
            if (!value(items.back(), depth)) return false;
            if (!space() || p_ == end_) return false;
            if (*p_ == ']') return ++p_, true;
            if (*p_ != ',') return false;
            ++p_;
        }
    }

    static int hex(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    bool codeUnit(unsigned& u) {
        if (end_ - p_ < 4) return false;
        u = 0;
        for (int i = 0; i < 4; ++i) {
            int h = hex(p_[i]);
            if (h < 0) return false;
            u = u * 16 + static_cast<unsigned>(h);
        }
        p_ += 4;
        return true;
    }

    static void putUtf8(std::string& s, unsigned cp) {
        if (cp < 0x80) {
            s += static_cast<char>(cp);
        } else if (cp < 0x800) {
            s += static_cast<char>(0xC0 | (cp >> 6));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            s += static_cast<char>(0xE0 | (cp >> 12));
            s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            s += static_cast<char>(0xF0 | (cp >> 18));
            s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    // One well-formed UTF-8 sequence of two to four bytes (no overlong forms,
    // no surrogates, nothing past U+10FFFF), as the library checks them.
    bool utf8() {
        auto b = [this](std::ptrdiff_t i) { return static_cast<unsigned char>(p_[i]); };
        unsigned char c = b(0);
        int n = 0;
        unsigned char lo = 0x80, hi = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) n = 1;
        else if (c == 0xE0) n = 2, lo = 0xA0;
        else if (c == 0xED) n = 2, hi = 0x9F;
        else if (c >= 0xE1 && c <= 0xEF) n = 2;
        else if (c == 0xF0) n = 3, lo = 0x90;
        else if (c == 0xF4) n = 3, hi = 0x8F;
        else if (c >= 0xF1 && c <= 0xF3) n = 3;
        else return false;
        if (end_ - p_ <= n) return false;
        if (b(1) < lo || b(1) > hi) return false;
        for (int i = 2; i <= n; ++i)
            if (b(i) < 0x80 || b(i) > 0xBF) return false;
        p_ += n + 1;
        return true;
    }

    bool string(std::string& s) {
        ++p_;  // the opening quote
        while (true) {
            const char* run = p_;
            while (p_ != end_) {
                auto c = static_cast<unsigned char>(*p_);
                if (c == '"' || c == '\\' || c < 0x20) break;
                if (c < 0x80) {
                    ++p_;
                } else if (!utf8()) {
                    return false;
                }
            }
            s.append(run, static_cast<std::size_t>(p_ - run));
            if (p_ == end_ || static_cast<unsigned char>(*p_) < 0x20) return false;
            if (*p_ == '"') return ++p_, true;
            if (++p_ == end_) return false;  // a backslash
            switch (*p_++) {
                case '"': s += '"'; break;
                case '\\': s += '\\'; break;
                case '/': s += '/'; break;
                case 'b': s += '\b'; break;
                case 'f': s += '\f'; break;
                case 'n': s += '\n'; break;
                case 'r': s += '\r'; break;
                case 't': s += '\t'; break;
                case 'u': {
                    unsigned u = 0;
                    if (!codeUnit(u)) return false;
                    if (u >= 0xDC00 && u <= 0xDFFF) return false;  // a low surrogate alone
                    if (u >= 0xD800 && u <= 0xDBFF) {
                        unsigned low = 0;
                        if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
                        p_ += 2;
                        if (!codeUnit(low) || low < 0xDC00 || low > 0xDFFF) return false;
                        u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
                    }
                    putUtf8(s, u);
                    break;
                }
                default: return false;
            }
        }
    }

    bool number(nlohmann::json& out) {
        const char* start = p_;
        auto digit = [this] { return p_ != end_ && *p_ >= '0' && *p_ <= '9'; };
        bool negative = p_ != end_ && *p_ == '-';
        if (negative) ++p_;
        if (!digit()) return false;
        if (*p_ == '0') ++p_;
        else
            while (digit()) ++p_;
        bool integral = true;
        if (p_ != end_ && *p_ == '.') {
            integral = false;
            ++p_;
            if (!digit()) return false;
            while (digit()) ++p_;
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            integral = false;
            ++p_;
            if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (!digit()) return false;
            while (digit()) ++p_;
        }
        if (integral) {  // an integer the 64 bits hold keeps its type, else it becomes a double
            if (negative) {
                std::int64_t v = 0;
                if (auto r = std::from_chars(start, p_, v); r.ec == std::errc() && r.ptr == p_) {
                    out = v;
                    return true;
                }
            } else {
                std::uint64_t v = 0;
                if (auto r = std::from_chars(start, p_, v); r.ec == std::errc() && r.ptr == p_) {
                    out = v;
                    return true;
                }
            }
        }
        double d = 0;
        auto r = std::from_chars(start, p_, d);
        if (r.ec == std::errc::result_out_of_range) d = std::strtod(std::string(start, p_).c_str(), nullptr);
        else if (r.ec != std::errc() || r.ptr != p_) return false;
        if (!std::isfinite(d)) return false;  // the library refuses an overflow
        out = d;
        return true;
    }
};

std::string dumpScalar(const nlohmann::json& j) {
    // Strings built from script words need not be UTF-8: replace, never throw.
    if (j.is_string() && j.get_ref<const std::string&>().size() > kMaxDescribed)
        return nlohmann::json(j.get_ref<const std::string&>().substr(0, kMaxDescribed))
            .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Writes j into s, stopping once s is past the limit: each level adds at least
// one character, so the recursion is no deeper than the limit either.
void describeInto(const nlohmann::json& j, std::string& s, std::size_t limit) {
    if (s.size() > limit) return;
    if (!j.is_structured()) {
        s += dumpScalar(j);
        return;
    }
    const bool object = j.is_object();
    s += object ? '{' : '[';
    bool first = true;
    for (auto it = j.begin(); it != j.end() && s.size() <= limit; ++it) {
        if (!first) s += ',';
        first = false;
        if (object) s += dumpScalar(nlohmann::json(it.key())) + ':';
        describeInto(*it, s, limit);
    }
    s += object ? '}' : ']';
}

}  // namespace

bool readCappedFile(const std::string& path, std::size_t maxBytes, std::string& out, std::string& err) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        err = path + ": cannot be read";
        return false;
    }
    out.clear();
    char buf[1 << 16];
    while (in) {
        in.read(buf, sizeof buf);
        out.append(buf, static_cast<std::size_t>(in.gcount()));
        if (out.size() > maxBytes) {
            err = path + ": larger than " + std::to_string(maxBytes) + " bytes";
            out.clear();
            return false;
        }
    }
    return true;
}

bool parseCappedJson(std::string_view text, nlohmann::json& out, std::string& err, bool comments) {
    if (text.size() > kMaxContentBytes) {
        err = "larger than " + std::to_string(kMaxContentBytes) + " bytes";
        return false;
    }
    if (!checkShape(text, comments, err)) return false;
    FastJson reader(text, comments);
    if (!reader.document(out)) {
        if (reader.tooDeep()) out = nlohmann::json::parse(text, nullptr, false, comments);
        else out = nlohmann::json(nlohmann::json::value_t::discarded);
    }
    if (out.is_discarded()) {
        err = "malformed JSON";
        return false;
    }
    return true;
}

bool readJsonFile(const std::string& path, nlohmann::json& out, std::string& err, bool comments) {
    std::string text;
    if (!readCappedFile(path, kMaxContentBytes, text, err)) return false;
    if (parseCappedJson(text, out, err, comments)) return true;
    err = path + ": " + err;
    return false;
}

std::string describeJson(const nlohmann::json& j, std::size_t limit) {
    std::string s;
    describeInto(j, s, limit);
    if (s.size() > limit) s = s.substr(0, limit - 3) + "...";
    return s;
}

bool isContentName(std::string_view n, bool dots) {
    if (n.empty() || n.front() == '/' || n.find("..") != std::string_view::npos) return false;
    for (char c : n)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '/' || c == ' ' ||
              (dots && c == '.')))
            return false;
    return true;
}

std::string cutForMessage(std::string_view text) {
    if (text.size() <= kMaxDescribed) return std::string(text);
    return std::string(text.substr(0, kMaxDescribed - 3)) + "...";
}

}  // namespace zel
