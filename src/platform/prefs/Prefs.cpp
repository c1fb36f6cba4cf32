// The preferences facade: the installed store and the transaction depth.
#include "platform/prefs/Prefs.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/prefs/MemoryPrefsStore.h"

namespace zel {

namespace {
struct PrefsState {
    std::unique_ptr<PrefsStore> store = std::make_unique<MemoryPrefsStore>();
    int depth = 0;
    bool doomed = false;     // an inner scope ended without commit
    unsigned generation = 0;  // bumped by install: scopes of an old store do nothing
};
PrefsState& state() {
    static PrefsState s;
    return s;
}

template <class T>
const T* typed(std::string_view key) {
    const PrefValue* v = state().store->find(key);
    return v ? std::get_if<T>(v) : nullptr;
}
}  // namespace

int Prefs::getInt(std::string_view key, int def) {
    const int* v = typed<int>(key);
    return v ? *v : def;
}

float Prefs::getFloat(std::string_view key, float def) {
    const float* v = typed<float>(key);
    return v ? *v : def;
}

std::string Prefs::getString(std::string_view key, std::string_view def) {
    const std::string* v = typed<std::string>(key);
    return v ? *v : std::string(def);
}

void Prefs::setInt(std::string_view key, int value) { state().store->set(key, value); }

void Prefs::setFloat(std::string_view key, float value) {
    if (std::isnan(value)) {
        Log::error("prefs: refused to save NaN under \"" + std::string(key) + "\"");
        return;
    }
    state().store->set(key, value);
}

void Prefs::setString(std::string_view key, std::string_view value) { state().store->set(key, std::string(value)); }

bool Prefs::hasKey(std::string_view key) { return state().store->find(key) != nullptr; }
void Prefs::deleteKey(std::string_view key) { state().store->erase(key); }
void Prefs::deleteAll() { state().store->eraseAll(); }

void Prefs::install(std::unique_ptr<PrefsStore> store) {
    PrefsState& s = state();
    if (s.depth > 0) {
        Log::error("prefs: a new store was installed inside a transaction; the transaction was rolled back");
        s.store->rollback();
    }
    s.store = store ? std::move(store) : std::make_unique<MemoryPrefsStore>();
    s.depth = 0;
    s.doomed = false;
    ++s.generation;
}

PrefsStore& Prefs::store() { return *state().store; }
bool Prefs::inTransaction() { return state().depth > 0; }

Prefs::Transaction::Transaction() : generation_(state().generation) {
    PrefsState& s = state();
    if (s.depth++ == 0) {
        s.doomed = false;
        s.store->begin();
    }
}

Prefs::Transaction::~Transaction() {
    if (done_) return;
    done_ = true;
    PrefsState& s = state();
    if (generation_ != s.generation) return;
    if (--s.depth == 0) s.store->rollback();
    else s.doomed = true;
}

bool Prefs::Transaction::commit() {
    if (done_) return false;
    done_ = true;
    PrefsState& s = state();
    if (generation_ != s.generation) return false;
    if (--s.depth > 0) return !s.doomed;
    if (s.doomed) {
        s.doomed = false;
        s.store->rollback();
        return false;
    }
    return s.store->commit();
}

}  // namespace zel
