// What the fuzz targets share: the content folder they read includes from and
// a scratch folder of their own for the files an input becomes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zel::fuzz {

inline std::string_view asText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Splits an input at the first line "#---" into (head, tail); tail is empty
// when there is no such line. Lets one input carry a scene and a template.
inline void splitAtMark(std::string_view in, std::string_view& head, std::string_view& tail) {
    constexpr std::string_view kMark = "\n#---\n";
    std::size_t at = in.find(kMark);
    head = at == std::string_view::npos ? in : in.substr(0, at);
    tail = at == std::string_view::npos ? std::string_view() : in.substr(at + kMark.size());
}

// A scratch folder made once per process, removed when it exits.
std::string scratchDir();
// Writes text to path, replacing it.
void writeFile(const std::string& path, std::string_view text);

}  // namespace zel::fuzz
