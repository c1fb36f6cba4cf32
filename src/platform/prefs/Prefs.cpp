// The preferences facade: the installed store and the transaction depth.
#include "platform/prefs/Prefs.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "platform/core/Log.h"
#include "platform/prefs/MemoryPrefsStore.h"

namespace zel {

namespace {
// Sends preference reads and writes to the one installed store and folds nested transactions into
// a single one on it. The plain getters accept a value of exactly the asked type, while the saved
// ones also try a conversion and log when it fails. Only the outermost transaction scope begins
// the store's transaction, and the last scope to end commits it or rolls it back. Exchanging the
// store raises the generation, which cuts off scopes opened on the previous one.
struct PrefsState {
    std::unique_ptr<PrefsStore> store = std::make_unique<MemoryPrefsStore>();
    int depth = 0;
    bool doomed = false;      // an inner scope ended without commit
    unsigned generation = 0;  // bumped by install: scopes of an old store do nothing
};
// Built on first use, so preferences work in memory before a store is installed and whatever the
// order of static initialisation.
PrefsState& state() {
    static PrefsState s;
    return s;
}

// The type must match exactly: a stored float 3.0 read as an int gives null, hence the caller's
// default. The pointer leads into the store's value, so callers copy it at once.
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

namespace {
// Whole text as one number of type T; nothing else (no spaces, no tail).
template <class T>
std::optional<T> parseWhole(const std::string& s) {
    T v{};
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars stops at the first character it can't use, so "12px" yields 12 with a tail left
    // over and is refused here.
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
}

std::optional<int> exactInt(double d) {
    // The range is tested before the cast, which would be undefined outside it, and the negated
    // form also turns NaN away. 3.0 gives 3; 3.5 and 2147483648.0 give nothing.
    if (!(d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max()) || d != std::trunc(d))
        return std::nullopt;
    return static_cast<int>(d);
}

std::string describe(const PrefValue& v) {
    if (const int* i = std::get_if<int>(&v)) return "the whole number " + std::to_string(*i);
    if (const float* f = std::get_if<float>(&v)) return "the number " + std::to_string(*f);
    if (const std::string* s = std::get_if<std::string>(&v)) return "the text \"" + s->substr(0, 40) + "\"";
    return std::get<PrefUnreadable>(v).stored;
}

// The stored value under key converted to T, or the default with one error line.
template <class T>
T saved(std::string_view key, T def, const char* typeName, std::optional<T> (*convert)(const PrefValue&)) {
    const PrefValue* v = state().store->find(key);
    if (!v) return def;
    // A matching type skips conversion. A converted value is returned but not written back, so the
    // store keeps the original type.
    if (const T* same = std::get_if<T>(v)) return *same;
    if (std::optional<T> c = convert(*v)) return *c;
    Log::errorOnce("prefs.type:" + std::string(key),
                   "prefs: \"" + std::string(key) + "\" holds " + describe(*v) + ", not " + typeName +
                       "; it reads as the default and stays saved until the player changes it");
    return def;
}

std::optional<int> toInt(const PrefValue& v) {
    if (const float* f = std::get_if<float>(&v)) return exactInt(*f);
    if (const std::string* s = std::get_if<std::string>(&v)) {
        if (auto i = parseWhole<int>(*s)) return i;
        // Text such as "3.0" or "1e3" is no int to from_chars but passes as a double. Parsing as
        // float would round "2147483647.0" up to 2147483648 and lose it.
        if (auto d = parseWhole<double>(*s)) return exactInt(*d);
    }
    return std::nullopt;
}

std::optional<float> toFloat(const PrefValue& v) {
    if (const int* i = std::get_if<int>(&v)) {
        const float f = static_cast<float>(*i);
        // Exact only: above 2^24 not every int has a float.
        if (static_cast<double>(f) == static_cast<double>(*i)) return f;
        return std::nullopt;
    }
    if (const std::string* s = std::get_if<std::string>(&v)) {
        // from_chars accepts "nan" as a number; it is dropped here, in line with setFloat.
        if (auto f = parseWhole<float>(*s); f && !std::isnan(*f)) return f;
    }
    return std::nullopt;
}

std::optional<std::string> toString(const PrefValue& v) {
    char buf[64];
    if (const int* i = std::get_if<int>(&v)) return std::to_string(*i);
    if (const float* f = std::get_if<float>(&v)) {
        // The shortest text that reads back as the same float.
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, *f);
        if (ec == std::errc()) return std::string(buf, end);
    }
    return std::nullopt;
}
}  // namespace

int Prefs::savedInt(std::string_view key, int def) { return saved<int>(key, def, "a whole number", toInt); }
float Prefs::savedFloat(std::string_view key, float def) { return saved<float>(key, def, "a number", toFloat); }
std::string Prefs::savedString(std::string_view key, std::string_view def) {
    return saved<std::string>(key, std::string(def), "text", toString);
}

// True exactly when savedInt would return the stored value instead of its default, but without
// logging.
bool Prefs::holdsInt(std::string_view key) {
    const PrefValue* v = state().store->find(key);
    return v && (std::holds_alternative<int>(*v) || toInt(*v));
}

// A key counts as present whatever type it holds, so a default never replaces a value of another
// type.
void Prefs::setDefaultInt(std::string_view key, int value) {
    if (!hasKey(key)) setInt(key, value);
}
void Prefs::setDefaultFloat(std::string_view key, float value) {
    if (!hasKey(key)) setFloat(key, value);
}
void Prefs::setDefaultString(std::string_view key, std::string_view value) {
    if (!hasKey(key)) setString(key, value);
}

void Prefs::setInt(std::string_view key, int value) { state().store->set(key, value); }

void Prefs::setFloat(std::string_view key, float value) {
    if (std::isnan(value)) {
        // The value already stored under the key stays as it was.
        Log::error("prefs: refused to save NaN under \"" + std::string(key) + "\"");
        return;
    }
    state().store->set(key, value);
}

void Prefs::setString(std::string_view key, std::string_view value) { state().store->set(key, std::string(value)); }

bool Prefs::hasKey(std::string_view key) { return state().store->find(key) != nullptr; }
void Prefs::deleteKey(std::string_view key) { state().store->erase(key); }
void Prefs::deleteAll() { state().store->eraseAll(); }

void Prefs::install(std::unique_ptr<PrefsStore> store) { exchange(std::move(store)); }

// Hands the previous store to the caller, with any open transaction already undone on it. Null
// installs an empty memory store, so the store pointer is never left null.
std::unique_ptr<PrefsStore> Prefs::exchange(std::unique_ptr<PrefsStore> store) {
    PrefsState& s = state();
    if (s.depth > 0) {
        Log::error("prefs: a new store was installed inside a transaction; the transaction was rolled back");
        s.store->rollback();
    }
    std::unique_ptr<PrefsStore> old = std::move(s.store);
    s.store = store ? std::move(store) : std::make_unique<MemoryPrefsStore>();
    s.depth = 0;
    s.doomed = false;
    // A scope opened at generation 3 finds 4 here when it ends, so it leaves the new store and the
    // reset depth alone.
    ++s.generation;
    return old;
}

PrefsStore& Prefs::store() { return *state().store; }
bool Prefs::inTransaction() { return state().depth > 0; }

Prefs::Transaction::Transaction() : generation_(state().generation) {
    PrefsState& s = state();
    // Nested scopes only raise the depth; the store sees one begin.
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
    // The store cannot undo an inner scope's writes alone, so an inner scope that ends uncommitted
    // dooms the whole transaction.
    if (--s.depth == 0) s.store->rollback();
    else s.doomed = true;
}

bool Prefs::Transaction::commit() {
    if (done_) return false;
    done_ = true;
    PrefsState& s = state();
    if (generation_ != s.generation) return false;
    // True from an inner scope is provisional, since the outermost one still decides. If an inner
    // scope ends uncommitted, depth goes from 2 to 1 and doomed is set; the outer commit then
    // reaches 0, rolls back and returns false.
    if (--s.depth > 0) return !s.doomed;
    if (s.doomed) {
        s.doomed = false;
        s.store->rollback();
        return false;
    }
    return s.store->commit();
}

}  // namespace zel
