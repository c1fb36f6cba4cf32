// Preferences held in memory only: the store of unit tests, the fallback when
// the file cannot be used, and the read cache of the SQLite store.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/prefs/PrefsStore.h"

namespace zel {

class MemoryPrefsStore final : public PrefsStore {
public:
    const PrefValue* find(std::string_view key) const override;
    void set(std::string_view key, PrefValue value) override;
    void erase(std::string_view key) override;
    void eraseAll() override;
    // A transaction keeps a copy of the values as they were at begin.
    void begin() override;
    bool commit() override;
    void rollback() override;

    std::size_t size() const { return values_.size(); }

private:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Map = std::unordered_map<std::string, PrefValue, KeyHash, std::equal_to<>>;

    Map values_;
    std::optional<Map> before_;  // set while a transaction is open
};

}  // namespace zel
