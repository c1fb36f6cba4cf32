// The preferences steps of scenario scripts.
#include "platform/app/PrefsSteps.h"

#include <nlohmann/json.hpp>

#include <climits>
#include <cstdlib>
#include <string>

#include "platform/app/Scenario.h"
#include "platform/prefs/Prefs.h"

namespace zel {

namespace {

// Serves both "set pref" and "prefs set", whose type, key and value sit at the same places. The
// text is checked in full before the store is written, so a refused value leaves the old one under
// the key.
bool setStep(ScenarioContext&, const ScenarioStep& s, std::string& f) {
    const std::string &type = s.words[2], &key = s.words[3], &text = s.words[4];
    char* end = nullptr;
    if (type == "string") {
        Prefs::setString(key, text);
    } else if (type == "int") {
        long v = std::strtol(text.c_str(), &end, 10);
        // The whole text must be used up: 12 passes, 12.5 stops at the point and is refused. The
        // range test matters where long is wider than int, as the cast below would change a larger
        // value.
        bool ok = !text.empty() && *end == '\0' && v >= INT_MIN && v <= INT_MAX;
        if (!ok) {
            f = "expected a whole number that fits an int, got " + text;
            return false;
        }
        Prefs::setInt(key, static_cast<int>(v));
    } else if (type == "float") {
        float v = std::strtof(text.c_str(), &end);
        // Empty text leaves end on the terminator just as a complete number does, so it needs its
        // own test.
        if (text.empty() || *end != '\0') {
            f = "expected a number, got " + text;
            return false;
        }
        Prefs::setFloat(key, v);
    } else {
        f = "expected int, float or string, got " + type;
        return false;
    }
    return true;
}

// The stored value as the script compares it, and the literal in the same type.
bool storedAndWanted(const PrefValue& v, const std::string& word, nlohmann::json& seen, nlohmann::json& want) {
    // A stored string is compared with the word as written, before any parsing, so 5 is then the
    // text "5" and not a number.
    if (const std::string* s = std::get_if<std::string>(&v)) {
        seen = *s;
        want = word;
        return true;
    }
    // With exceptions turned off, a word that is not JSON gives a discarded value; that is not a
    // number, so the next test refuses it too.
    want = nlohmann::json::parse(word, nullptr, false);
    if (!want.is_number()) return false;
    if (const int* i = std::get_if<int>(&v)) seen = *i;
    else if (const float* f = std::get_if<float>(&v)) {
        seen = static_cast<double>(*f);
        // The literal is rounded to float as the stored value was. Without this, a stored 0.1
        // widens to about 0.1000000015 and would not equal the double 0.1.
        want = static_cast<double>(static_cast<float>(want.get<double>()));
    } else return false;
    return true;
}

// Strings are quoted by hand so that they show as stored; dump would escape the quotes and
// backslashes inside them.
std::string show(const nlohmann::json& j) { return j.is_string() ? "\"" + j.get<std::string>() + "\"" : j.dump(); }

// Compares by the type the value was stored with, unlike expectTypedStep, where the script names
// the type. A missing key passes only the "absent" form.
bool expectStep(ScenarioContext&, const ScenarioStep& s, std::string& f) {
    const std::string& key = s.words[2];
    const PrefValue* v = Prefs::store().find(key);
    if (s.words.size() == 4) {
        if (s.words[3] == "absent" && !v) return true;
        // Two cases arrive here: a fourth word other than absent, or a key that does hold a value.
        // The message tells them apart.
        f = s.words[3] != "absent" ? "expected OP VALUE or absent" : "expected no value under " + key + ", saw one";
        return false;
    }
    const std::string &op = s.words[3], &word = s.words[4];
    // The operator is checked before the value, so a misspelt one is reported even when the key is
    // missing.
    if (!Scenario::validOp(op)) {
        f = "expected an operator = != < <= > >=";
        return false;
    }
    if (!v) {
        f = "expected " + key + " " + op + " " + word + ", saw no value";
        return false;
    }
    nlohmann::json seen, want;
    if (!storedAndWanted(*v, word, seen, want)) {
        f = "expected a number to compare " + key + " with, got " + word;
        return false;
    }
    if (Scenario::compare(seen, op, want)) return true;
    f = "expected " + key + " " + op + " " + show(want) + ", saw " + show(seen);
    return false;
}

// expect pref int|float|string KEY OP VALUE: absent keys read as the store's defaults.
bool expectTypedStep(ScenarioContext&, const ScenarioStep& s, std::string& f) {
    const std::string &type = s.words[2], &key = s.words[3], &op = s.words[4], &word = s.words[5];
    if (!Scenario::validOp(op)) {
        f = "expected an operator = != < <= > >=";
        return false;
    }
    nlohmann::json seen, want;
    if (type == "string") {
        seen = Prefs::getString(key);
        want = word;
    } else if (type == "int" || type == "float") {
        // Only a number literal is accepted, read the same way as in storedAndWanted, and a float
        // literal is rounded below for the same reason.
        want = nlohmann::json::parse(word, nullptr, false);
        if (!want.is_number()) {
            f = "expected a number to compare " + key + " with, got " + word;
            return false;
        }
        if (type == "int") seen = Prefs::getInt(key);
        else {
            seen = static_cast<double>(Prefs::getFloat(key));
            want = static_cast<double>(static_cast<float>(want.get<double>()));
        }
    } else {
        f = "expected int, float or string, got " + type;
        return false;
    }
    if (Scenario::compare(seen, op, want)) return true;
    f = "expected " + type + " " + key + " " + op + " " + show(want) + ", saw " + show(seen);
    return false;
}

}  // namespace

// "expect prefs" is the one step here with a varying length: four words for KEY absent, five for
// KEY OP VALUE. expectStep picks the form by that count.
void addPrefsSteps() {
    Scenario::addStepKind("set pref", {5, 5, setStep});
    Scenario::addStepKind("expect pref", {6, 6, expectTypedStep});
    Scenario::addStepKind("prefs set", {5, 5, setStep});
    Scenario::addStepKind("prefs delete", {3, 3, [](ScenarioContext&, const ScenarioStep& s, std::string&) {
                                               Prefs::deleteKey(s.words[2]);
                                               return true;
                                           }});
    Scenario::addStepKind("prefs clear", {2, 2, [](ScenarioContext&, const ScenarioStep&, std::string&) {
                                              Prefs::deleteAll();
                                              return true;
                                          }});
    Scenario::addStepKind("expect prefs", {4, 5, expectStep});
}

}  // namespace zel
