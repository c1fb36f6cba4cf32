// Capped reads of content, settings and script files (see the header).
#include "platform/core/ContentJson.h"

#include <cctype>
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
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') ++i;  // the escaped character cannot end the string
            else if (c == '"') inString = false;
            continue;
        }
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
    out = nlohmann::json::parse(text, nullptr, false, comments);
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
