// Where the preferences live: an interface with a SQLite store (the game) and
// an in-memory store (unit tests). The Prefs facade is the only caller; game
// code never talks to a store directly.
#pragma once

#include <string>
#include <string_view>
#include <variant>

namespace zel {

// A value found in the file that the game never writes (a blob, NULL): it reads
// as the default, yet the key counts as present, so no default replaces it.
struct PrefUnreadable {
    std::string stored;  // what it is, for the error line
};

using PrefValue = std::variant<int, float, std::string, PrefUnreadable>;

class PrefsStore {
public:
    virtual ~PrefsStore() = default;

    // Served from memory; nullptr when the key is absent.
    virtual const PrefValue* find(std::string_view key) const = 0;
    // Outside a transaction each change is written through before it returns.
    virtual void set(std::string_view key, PrefValue value) = 0;
    virtual void erase(std::string_view key) = 0;
    virtual void eraseAll() = 0;

    // One transaction at a time (the facade joins nested scopes).
    virtual void begin() = 0;
    // False when the changes could not be written; they are then rolled back.
    virtual bool commit() = 0;
    virtual void rollback() = 0;
};

}  // namespace zel
