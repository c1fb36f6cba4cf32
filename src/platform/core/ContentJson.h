// Reading what content and players hand the game: files read with a size cap,
// JSON checked for nesting and list lengths before it is parsed, and values cut
// short for error lines. Every reader of content, settings and scripts goes
// through these, so a hostile or broken file is one line of fault, never an
// exception, a stack overflow or an allocation the size of the disk.
//
// The caps (docs/content.md lists them):
//   kMaxContentBytes  a content, settings or script file, in bytes
//   kMaxJsonDepth     nested objects and lists in one JSON document
//   kMaxJsonItems     entries of one JSON list or object
//   kMaxDescribed     characters of a value quoted in an error line
#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace zel {

inline constexpr std::size_t kMaxContentBytes = 4u << 20;
inline constexpr int kMaxJsonDepth = 64;
inline constexpr std::size_t kMaxJsonItems = 10000;
inline constexpr std::size_t kMaxDescribed = 80;

// Reads at most maxBytes of a file: false with err ("PATH: ...") when it cannot
// be opened or holds more. Endless files (/dev/zero) stop at the cap.
bool readCappedFile(const std::string& path, std::size_t maxBytes, std::string& out, std::string& err);

// Parses JSON text within the caps above; false with a short reason in err
// (no file name: the caller adds its own). `comments` allows // and /* */.
bool parseCappedJson(std::string_view text, nlohmann::json& out, std::string& err, bool comments = false);

// readCappedFile + parseCappedJson; err names the file.
bool readJsonFile(const std::string& path, nlohmann::json& out, std::string& err, bool comments = false);

// A value as text for an error line, at most `limit` characters ("..." marks
// the cut). Never serialises much more than it shows.
std::string describeJson(const nlohmann::json& j, std::size_t limit = kMaxDescribed);

// A name that stays inside its folder once joined to it: letters, digits, _ - /
// and spaces (and dots when `dots`), never absolute, never "..".
bool isContentName(std::string_view name, bool dots = false);

// Text for an error line, cut to kMaxDescribed characters.
std::string cutForMessage(std::string_view text);

}  // namespace zel
