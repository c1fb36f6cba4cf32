// The in-memory preferences.
#include "platform/prefs/MemoryPrefsStore.h"

namespace zel {

// The pointer leads into the map itself, so it holds only until that key is erased or the values
// are cleared or rolled back. A later set on the same key changes the value it points to.
const PrefValue* MemoryPrefsStore::find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

void MemoryPrefsStore::set(std::string_view key, PrefValue value) {
    auto it = values_.find(key);
    if (it != values_.end()) it->second = std::move(value);
    else values_.emplace(std::string(key), std::move(value));
}

void MemoryPrefsStore::erase(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

void MemoryPrefsStore::eraseAll() { values_.clear(); }

void MemoryPrefsStore::begin() { before_ = values_; }

bool MemoryPrefsStore::commit() {
    before_.reset();
    return true;
}

void MemoryPrefsStore::rollback() {
    // With no open transaction there is no copy to restore, and the values stay.
    if (!before_) return;
    values_ = std::move(*before_);
    before_.reset();
}

}  // namespace zel
