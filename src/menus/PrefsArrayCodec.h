// Flags, integer arrays and string arrays kept under one preferences key each.
// The text written here is part of the saved data, so the layout never changes:
//   flag          the int 1 (true) or 0 (false)
//   int array     Base64 of [type 1][each element: int32 little-endian]
//   string array  Base64 of [type 3][each element's length in UTF-16 units]
//                 then "|" then the elements joined with nothing between them
// Readers treat what they find as possibly damaged: every fault is one error
// line and an empty array, never a read past the end. Called from the main
// thread by the menus; nothing is kept between calls.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class PrefsArrayCodec final {
public:
    // The type byte at the front of an array block; its names show in error lines.
    enum class ArrayType : std::uint8_t { Int32 = 1, String = 3 };

    PrefsArrayCodec() = delete;

    static void SetBool(std::string_view key, bool value);
    // True only when the key holds the int 1.
    static bool GetBool(std::string_view key);

    static void SetIntArray(std::string_view key, std::span<const std::int32_t> values);
    // Empty when the key is absent or its value cannot be read.
    static std::vector<std::int32_t> GetIntArray(std::string_view key);

    // False (error logged, stored value untouched) when an element is longer
    // than 255 UTF-16 units or is not UTF-8 text.
    static bool SetStringArray(std::string_view key, std::span<const std::string> values);
    // The same, for callers holding C strings; a null entry is refused too.
    static bool SetStringArray(std::string_view key, std::span<const char* const> values);
    // Empty when the key is absent or its value cannot be read.
    static std::vector<std::string> GetStringArray(std::string_view key);
};
