// Flags and arrays in the preferences: the byte blocks, their Base64 text and
// the checks that keep a damaged value from being read past its end. All work
// is in locals of the call.
#include "menus/PrefsArrayCodec.h"

#include <optional>

#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"

using namespace zel;

namespace {

constexpr std::size_t kMaxStringUnits = 255;
constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

const char* arrayTypeName(PrefsArrayCodec::ArrayType type) {
    switch (type) {
        case PrefsArrayCodec::ArrayType::Int32: return "Int32";
        case PrefsArrayCodec::ArrayType::String: return "String";
    }
    return "?";
}

std::uint8_t typeByte(PrefsArrayCodec::ArrayType type) { return static_cast<std::uint8_t>(type); }

void logCorrupt(std::string_view key) { Log::error("Corrupt preference file for " + std::string(key)); }

std::string toBase64(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t left = bytes.size() - i;
        std::uint32_t group = static_cast<std::uint32_t>(bytes[i]) << 16;
        if (left > 1) group |= static_cast<std::uint32_t>(bytes[i + 1]) << 8;
        if (left > 2) group |= bytes[i + 2];
        out += kAlphabet[(group >> 18) & 63];
        out += kAlphabet[(group >> 12) & 63];
        out += left > 1 ? kAlphabet[(group >> 6) & 63] : '=';
        out += left > 2 ? kAlphabet[group & 63] : '=';
    }
    return out;
}

int base64Digit(char c) {
    const std::size_t at = kAlphabet.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// Whole groups of four from the alphabet, "=" only as the last one or two
// characters; anything else is refused.
std::optional<std::vector<std::uint8_t>> fromBase64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::size_t pad = 0;
    if (!text.empty() && text.back() == '=') pad = text[text.size() - 2] == '=' ? 2 : 1;
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        std::uint32_t group = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const bool padded = last && k >= 4 - pad;
            const int d = padded ? 0 : base64Digit(text[i + k]);
            if (d < 0) return std::nullopt;
            group = group << 6 | static_cast<std::uint32_t>(d);
        }
        const std::size_t keep = last ? 3 - pad : 3;
        for (std::size_t k = 0; k < keep; ++k) out.push_back(static_cast<std::uint8_t>(group >> (16 - 8 * k)));
    }
    return out;
}

bool continuation(std::string_view s, std::size_t at) {
    return at < s.size() && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80;
}

// One UTF-8 character at s[at]: its size in bytes and in UTF-16 units
// (two for a character beyond the basic plane). False when it is not valid
// UTF-8 (overlong forms and encoded surrogates included).
bool utf8Step(std::string_view s, std::size_t at, std::size_t& bytes, std::size_t& units) {
    const unsigned char b = static_cast<unsigned char>(s[at]);
    const unsigned char next = at + 1 < s.size() ? static_cast<unsigned char>(s[at + 1]) : 0;
    units = 1;
    if (b < 0x80) bytes = 1;
    else if (b >= 0xC2 && b <= 0xDF) bytes = 2;
    else if (b >= 0xE0 && b <= 0xEF) {
        if ((b == 0xE0 && next < 0xA0) || (b == 0xED && next >= 0xA0)) return false;
        bytes = 3;
    } else if (b >= 0xF0 && b <= 0xF4) {
        if ((b == 0xF0 && next < 0x90) || (b == 0xF4 && next >= 0x90)) return false;
        bytes = 4;
        units = 2;
    } else {
        return false;
    }
    for (std::size_t k = 1; k < bytes; ++k)
        if (!continuation(s, at + k)) return false;
    return true;
}

// UTF-16 length of UTF-8 text; nullopt when the text is not UTF-8.
std::optional<std::size_t> utf16Length(std::string_view s) {
    std::size_t units = 0;
    for (std::size_t at = 0, bytes = 0, u = 0; at < s.size(); at += bytes) {
        if (!utf8Step(s, at, bytes, u)) return std::nullopt;
        units += u;
    }
    return units;
}

// Moves `at` past `units` UTF-16 units of s. False when s ends first, when the
// text is not UTF-8 or when the count would end inside a two-unit character.
bool skipUnits(std::string_view s, std::size_t& at, std::size_t units) {
    while (units > 0) {
        std::size_t bytes = 0, u = 0;
        if (at >= s.size() || !utf8Step(s, at, bytes, u) || u > units) return false;
        at += bytes;
        units -= u;
    }
    return true;
}

// Shared by both string-array writers; entry(i) is nullopt for a null entry.
template <class Entry>
bool storeStrings(std::string_view key, std::size_t count, Entry entry) {
    std::vector<std::uint8_t> header(count + 1);
    header[0] = typeByte(PrefsArrayCodec::ArrayType::String);
    std::string joined;
    for (std::size_t i = 0; i < count; ++i) {
        const std::optional<std::string_view> text = entry(i);
        if (!text) {
            Log::error("Can't save null entries in the string array when setting " + std::string(key));
            return false;
        }
        const std::optional<std::size_t> units = utf16Length(*text);
        if (!units) {
            Log::error("Strings must be UTF-8 text when setting " + std::string(key));
            return false;
        }
        if (*units > kMaxStringUnits) {
            Log::error("Strings cannot be longer than 255 characters when setting " + std::string(key));
            return false;
        }
        header[i + 1] = static_cast<std::uint8_t>(*units);
        joined += *text;
    }
    Prefs::setString(key, toBase64(header) + "|" + joined);
    return true;
}

}  // namespace

void PrefsArrayCodec::SetBool(std::string_view key, bool value) { Prefs::setInt(key, value ? 1 : 0); }

bool PrefsArrayCodec::GetBool(std::string_view key) { return Prefs::getInt(key, 0) == 1; }

void PrefsArrayCodec::SetIntArray(std::string_view key, std::span<const std::int32_t> values) {
    std::vector<std::uint8_t> block;
    block.reserve(1 + 4 * values.size());
    block.push_back(typeByte(ArrayType::Int32));
    for (const std::int32_t v : values) {
        // Little-endian whatever the host: two's complement bytes, low first.
        const auto bits = static_cast<std::uint32_t>(v);
        for (int shift = 0; shift < 32; shift += 8) block.push_back(static_cast<std::uint8_t>(bits >> shift));
    }
    Prefs::setString(key, toBase64(block));
}

std::vector<std::int32_t> PrefsArrayCodec::GetIntArray(std::string_view key) {
    if (!Prefs::hasKey(key)) return {};
    const std::optional<std::vector<std::uint8_t>> block = fromBase64(Prefs::getString(key));
    if (!block || block->empty() || (block->size() - 1) % 4 != 0) {
        logCorrupt(key);
        return {};
    }
    if ((*block)[0] != typeByte(ArrayType::Int32)) {
        Log::error(std::string(key) + " is not a " + arrayTypeName(ArrayType::Int32) + " array");
        return {};
    }
    std::vector<std::int32_t> values((block->size() - 1) / 4);
    for (std::size_t i = 0; i < values.size(); ++i) {
        std::uint32_t bits = 0;
        for (std::size_t k = 0; k < 4; ++k) bits |= static_cast<std::uint32_t>((*block)[1 + 4 * i + k]) << (8 * k);
        values[i] = static_cast<std::int32_t>(bits);
    }
    return values;
}

bool PrefsArrayCodec::SetStringArray(std::string_view key, std::span<const std::string> values) {
    return storeStrings(key, values.size(), [&](std::size_t i) { return std::optional<std::string_view>(values[i]); });
}

bool PrefsArrayCodec::SetStringArray(std::string_view key, std::span<const char* const> values) {
    return storeStrings(key, values.size(), [&](std::size_t i) {
        return values[i] ? std::optional<std::string_view>(values[i]) : std::nullopt;
    });
}

std::vector<std::string> PrefsArrayCodec::GetStringArray(std::string_view key) {
    if (!Prefs::hasKey(key)) return {};
    const std::string stored = Prefs::getString(key);
    // Base64 of a header is at least four characters and never holds "|".
    const std::size_t bar = stored.find('|');
    const std::optional<std::vector<std::uint8_t>> header =
        bar == std::string::npos || bar < 4 ? std::nullopt : fromBase64(std::string_view(stored).substr(0, bar));
    if (!header || header->empty()) {
        logCorrupt(key);
        return {};
    }
    if ((*header)[0] != typeByte(ArrayType::String)) {
        Log::error(std::string(key) + " is not a string array");
        return {};
    }
    std::vector<std::string> values;
    values.reserve(header->size() - 1);
    std::size_t at = bar + 1;
    for (std::size_t i = 1; i < header->size(); ++i) {
        const std::size_t begin = at;
        if (!skipUnits(stored, at, (*header)[i])) {
            logCorrupt(key);
            return {};
        }
        values.emplace_back(stored, begin, at - begin);
    }
    return values;
}
