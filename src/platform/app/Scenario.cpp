// The scenario interpreter and its core steps: scene, frames, wait, wait until,
// expect scene / active / text / value / log. Other modules add theirs.
#include "platform/app/Scenario.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/app/MainLoop.h"
#include "platform/core/ContentJson.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/device/Overlays.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/picking/Picking.h"
#include "platform/render/RenderModule.h"
#include "platform/scene/SceneManager.h"

namespace zel {

namespace {

// The fixed step that ScenarioContext::frame hands to the main loop. readSeconds turns seconds
// into frames with the factor 60, so the two must change together or a wait would last a different
// game time than the script says.
constexpr double kFrame = 1.0 / 60.0;
// A script is a short text a person writes: bigger, longer-lined or longer
// ones are refused with one line rather than read (docs/scenarios.md).
constexpr std::size_t kMaxScriptBytes = 1u << 20;
constexpr std::size_t kMaxLineLength = 4096;
constexpr std::size_t kMaxSteps = 20000;

// Splits at white space, with a quote opening a text word only where a word starts: press "Big
// Button" gives two words, while ab"c d" gives ab"c and d". There is no escape inside quotes, and
// "" gives an empty word, so the steps must cope with one. A quote left open sets unterminated and
// returns the words found so far.
std::vector<std::string> splitWords(const std::string& line, bool& unterminated) {
    std::vector<std::string> out;
    std::size_t i = 0;
    unterminated = false;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i >= line.size()) break;
        if (line[i] == '"') {
            std::size_t end = line.find('"', i + 1);
            if (end == std::string::npos) {
                unterminated = true;
                return out;
            }
            out.push_back(line.substr(i + 1, end - i - 1));
            i = end + 1;
        } else {
            std::size_t end = i;
            while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end]))) ++end;
            out.push_back(line.substr(i, end - i));
            i = end;
        }
    }
    return out;
}

// A script literal: numbers, true/false and quoted or bare text.
nlohmann::json literal(const std::string& word) {
    // Parsed with exceptions off, so a bare word such as Menu, which is not JSON, comes back
    // discarded and is kept as text, while 12 becomes a number and true a boolean.
    nlohmann::json j = nlohmann::json::parse(word, nullptr, false);
    // Objects and arrays are valid JSON but no script literal: [1,2] stays the text it was written
    // as.
    if (j.is_discarded() || j.is_object() || j.is_array()) return word;
    return j;
}

// The longest a step may run: a billion frames (about 190 days of play). Past
// it, and for inf or nan, a count is refused when the script is read, never
// turned into 0 frames that pass.
constexpr double kMaxFrames = 1e9;

// The whole word must be the number: 12 passes, 12px stops at the p and is refused. An empty word
// leaves end on the terminator just as a good number does, hence the separate test. strtod also
// accepts inf and nan and turns 1e999 into infinity, which isfinite refuses.
bool readNumber(const std::string& w, double& v) {
    char* end = nullptr;
    v = std::strtod(w.c_str(), &end);
    return !w.empty() && end && *end == '\0' && std::isfinite(v);
}

// Reads through a double, so 1e3 is a valid way to write 1000, while 2.5 fails the floor test. The
// range is tested before the cast, which keeps the conversion to long long defined.
bool readFrames(const std::string& w, long long& n, std::string& why) {
    double v = 0;
    if (!readNumber(w, v) || std::floor(v) != v || v < 0 || v > kMaxFrames) {
        why = "expected a whole number of frames from 0 to 1000000000, got " + w;
        return false;
    }
    n = static_cast<long long>(v);
    return true;
}

// Seconds as whole 1/60 s frames.
bool readSeconds(const std::string& w, long long& frames, std::string& why) {
    double v = 0;
    // The limit is on the frames, not the seconds: 1e9 / 60 lets through up to about 16666666
    // seconds, which is the figure the message works out.
    if (!readNumber(w, v) || v < 0 || v * 60.0 > kMaxFrames) {
        why = "expected a number of seconds from 0 to " + std::to_string(static_cast<long long>(kMaxFrames / 60)) +
              ", got " + w;
        return false;
    }
    // Rounds to the nearest frame: 0.5 s is 30 frames, 0.01 s is 0.6 and becomes 1, and 0.008 s is
    // 0.48 and becomes 0.
    frames = std::llround(v * 60.0);
    return true;
}

// The check functions run while the script is parsed, so a bad count is reported before any frame
// is played. The value is dropped here, and the step reads it again when it runs. Indexing the
// words needs no test because parse has compared their number with the kind's minimum first.
bool checkFrames(const ScenarioStep& s, std::string& why) {
    long long n = 0;
    return readFrames(s.words[1], n, why);
}
bool checkWait(const ScenarioStep& s, std::string& why) {
    long long n = 0;
    return readSeconds(s.words[1], n, why);
}
// Word positions are wait 0, until 1, Class.field 2, OP 3, VALUE 4, max 5 and SECONDS 6. The step
// calls this again when it runs, before it reads the limit.
bool checkWaitUntil(const ScenarioStep& s, std::string& why) {
    long long n = 0;
    if (s.words[5] == "max") return readSeconds(s.words[6], n, why);
    why = "expected: wait until Class.field OP VALUE max SECONDS";
    return false;
}

// Text is quoted in messages so that the text "5" can be told from the number 5.
std::string show(const nlohmann::json& j) {
    return j.is_string() ? "\"" + cutForMessage(j.get<std::string>()) + "\"" : describeJson(j);
}

// The comparison shared by expect value and wait until. It reads the field, brings the literal to
// the field's type and compares the two. A field that cannot be read is a failure like a wrong
// value, with the reason in failure.
bool checkValue(ScenarioContext& c, const std::string& what, const std::string& op, const std::string& lit,
                std::string& failure) {
    nlohmann::json seen;
    const void* opsPtr = nullptr;
    std::string why;
    if (!c.readValue(what, seen, &opsPtr, why)) {
        failure = why;
        return false;
    }
    const auto* ops = static_cast<const FieldOps*>(opsPtr);
    nlohmann::json want = literal(lit);
    // The literal is rewritten by the field's own type before comparing, so both sides have the
    // form that type uses. One the type does not accept fails with the type's name rather than as
    // a plain mismatch.
    if (ops && ops->normalize) {
        nlohmann::json n;
        if (!ops->normalize(want, n)) {
            failure = "a literal of type " + std::string(ops->typeName) + ", got " + lit;
            return false;
        }
        want = n;
    }
    if (Scenario::compare(seen, op, want)) return true;
    failure = "expected " + what + " " + op + " " + show(want) + ", saw " + show(seen);
    return false;
}

// Returns null with the reason in f when the World's input is not the scripted one, so callers
// need only pass the failure on.
ScriptedInput* scriptedInput(ScenarioContext& c, std::string& f) {
    ScriptedInput* si = Input::of(c.world).scripted();
    if (!si) f = "expected the scripted input backend, saw another";
    return si;
}

// Presses a button of the top overlay by name rather than by screen position, so no object, camera
// or scripted pointer is involved. A failure lists the buttons the overlay does have.
bool overlayPress(ScenarioContext& c, const std::string& name, bool down, bool up, std::string& f) {
    Overlays* ov = &Overlays::of(c.world);
    const Overlay* top = ov->top();
    if (!top) {
        f = "expected an overlay with " + name + " on screen, saw none";
        return false;
    }
    // An overlay button has no held state here, so the down and up steps are refused and press
    // alone goes through.
    if (!(down && up)) {
        f = "expected press for an overlay button";
        return false;
    }
    if (!ov->press(name)) {
        std::string names;
        for (const auto& b : top->buttons) names += (names.empty() ? "" : ", ") + b.name;
        f = "expected the top overlay to have " + name + ", saw " + names;
        return false;
    }
    // One frame runs after the press, so the next step sees the World after it has had a frame to
    // respond.
    c.frame();
    return true;
}

// Turns a script's name into a screen point in two stages, resolveObject and then screenPointOf.
// Each has its own message, so a wrong name can be told from an object that no camera shows.
bool aim(ScenarioContext& c, const std::string& name, double& x, double& y, std::string& f) {
    std::string why;
    GameObject* o = c.resolveObject(name, why);
    if (!o) {
        f = why;
        return false;
    }
    if (!screenPointOf(c.world, *o, x, y)) {
        f = "expected " + name + " in view of a camera that draws its layer, saw none";
        return false;
    }
    return true;
}

// Serves press, down and up. A press is a down and an up with a frame after each, two frames in
// all, so the game sees the pointer held for a frame. The point is worked out once, before the
// down, so the release lands at the same place even if the object moves in between.
bool pointerStep(ScenarioContext& c, const std::string& name, bool down, bool up, std::string& f) {
    if (name.rfind("overlay/", 0) == 0) return overlayPress(c, name, down, up, f);
    double x = 0, y = 0;
    ScriptedInput* si = scriptedInput(c, f);
    if (!si || !aim(c, name, x, y, f)) return false;
    if (down) {
        si->pointerDown(x, y);
        c.frame();
    }
    if (up) {
        si->pointerUp(x, y);
        c.frame();
    }
    return true;
}

// A drag takes six frames: one after the down, four of movement and one after the up. The kind has
// no parse check, so a DX or DY that is not a number is reported when the step is reached.
bool dragStep(ScenarioContext& c, const ScenarioStep& s, std::string& f) {
    char* end = nullptr;
    double dx = std::strtod(s.words[2].c_str(), &end);
    // Kept at once because the second strtod reuses end.
    bool okX = end && *end == '\0';
    double dy = std::strtod(s.words[3].c_str(), &end);
    if (!okX || !end || *end != '\0') {
        f = "expected drag NAME DX DY in pixels";
        return false;
    }
    double x = 0, y = 0;
    ScriptedInput* si = scriptedInput(c, f);
    // Both tests come before pointerDown, so a drag that cannot aim fails without leaving the
    // pointer held.
    if (!si || !aim(c, s.words[1], x, y, f)) return false;
    si->pointerDown(x, y);
    c.frame();
    constexpr int kMoves = 4;  // at least three frames of movement
    // The offset grows in equal parts: a DX of 100 moves to 25, 50, 75 and 100. The product is a
    // double before the division, so small drags are not cut to whole pixels.
    for (int i = 1; i <= kMoves; ++i) {
        si->pointerMove(x + dx * i / kMoves, y + dy * i / kMoves);
        c.frame();
    }
    si->pointerUp(x + dx, y + dy);
    c.frame();
    return true;
}

// Each entry gives the fewest and most words, the function that runs the step and, for some, a
// check made at parse time. The word counts include the step's own name: frames N is 2, and expect
// scene NAME is 3. A run function that returns false puts its reason in the string it is given.
void addCoreSteps() {
    Scenario::addStepKind("scene", {2, 2, [](ScenarioContext& c, const ScenarioStep& s, std::string& f) {
                                        std::string err;
                                        if (c.world.scenes().loadNow(s.words[1], &err)) return true;
                                        f = "expected scene " + s.words[1] + " to load, saw: " + err;
                                        return false;
                                    }});
    Scenario::addStepKind("frames", {2, 2,
                                     [](ScenarioContext& c, const ScenarioStep& s, std::string& f) {
                                         long long n = 0;
                                         if (!readFrames(s.words[1], n, f)) return false;
                                         // Ends early if the game quits and the step still passes;
                                         // Scenario::run then sees the quit and stops the script.
                                         c.advanceFrames(n);
                                         return true;
                                     },
                                     checkFrames});
    Scenario::addStepKind("wait", {2, 2,
                                   [](ScenarioContext& c, const ScenarioStep& s, std::string& f) {
                                       long long n = 0;
                                       if (!readSeconds(s.words[1], n, f)) return false;
                                       // Real frames, whatever the time scale: a script can wait on a paused run.
                                       c.advanceFrames(n);
                                       return true;
                                   },
                                   checkWait});
    // wait until Class.field OP VALUE max SECONDS
    Scenario::addStepKind("wait until", {7, 7,
                                         [](ScenarioContext& c, const ScenarioStep& s, std::string& f) {
                                             long long limit = 0;
                                             // Each of the two calls fills f itself, so the step
                                             // can return at once on either failure.
                                             if (!checkWaitUntil(s, f) || !readSeconds(s.words[6], limit, f))
                                                 return false;
                                             // Holds the reason from the latest look at the field,
                                             // so the message after a timeout shows the last value
                                             // seen.
                                             std::string last;
                                             // Looks once more than it plays: 2 s is 120 frames
                                             // and 121 looks. A value that already holds passes
                                             // without a frame, and one that comes true on the
                                             // last frame still counts. A field that cannot be
                                             // read yet, say because no instance is live, is
                                             // simply tried again.
                                             for (long long i = 0; i <= limit; ++i) {
                                                 if (checkValue(c, s.words[2], s.words[3], s.words[4], last))
                                                     return true;
                                                 // The game quit (or a stop signal came): the script ends here.
                                                 if (c.world.quitRequested()) return true;
                                                 // No frame runs after the last look, so a timeout
                                                 // costs exactly the frames asked for.
                                                 if (i < limit) c.frame();
                                             }
                                             f = last + " (not reached within " + s.words[6] + " s)";
                                             return false;
                                         },
                                         checkWaitUntil});
    Scenario::addStepKind("expect scene", {3, 3, [](ScenarioContext& c, const ScenarioStep& s, std::string& f) {
                                               const std::string& active = c.world.scenes().activeName();
                                               if (active == s.words[2]) return true;
                                               f = "expected scene " + s.words[2] + ", saw " +
                                                   (active.empty() ? "none" : active);
                                               return false;
                                           }});
    Scenario::addStepKind("expect active", {4, 4, [](ScenarioContext& c, const ScenarioStep& s, std::string& f) {
                                                if (s.words[3] != "true" && s.words[3] != "false") {
                                                    f = "expected true or false";
                                                    return false;
                                                }
                                                std::string why;
                                                // resolveObject falls back to inactive objects when
                                                // given a plain name, which is what lets a script
                                                // expect active false.
                                                GameObject* o = c.resolveObject(s.words[2], why);
                                                if (!o) {
                                                    f = why;
                                                    return false;
                                                }
                                                bool want = s.words[3] == "true";
                                                if (o->activeInHierarchy() == want) return true;
                                                f = "expected " + s.words[2] + " active " + s.words[3] + ", saw " +
                                                    (want ? "false" : "true");
                                                return false;
                                            }});
    Scenario::addStepKind(
        "expect text", {4, 4, [](ScenarioContext& c, const ScenarioStep& s, std::string& f) {
                            std::string why;
                            GameObject* o = c.resolveObject(s.words[2], why);
                            if (!o) {
                                f = why;
                                return false;
                            }
                            // Any behaviour on the object with a string field named "text" (3D text, labels).
                            for (const auto& b : o->behaviours()) {
                                const FieldInfo* fi = b->classInfo().findField("text");
                                // Comparing the ops address is the type test that makes the cast
                                // to std::string below valid. A field named text of another type
                                // is passed over.
                                if (!fi || fi->ops != &FieldTraits<std::string>::ops()) continue;
                                const std::string& text = *static_cast<const std::string*>(fi->address(b.get()));
                                // The first behaviour with a string text decides the step, pass or
                                // fail; later ones on the same object are not looked at.
                                if (text == s.words[3]) return true;
                                f = "expected text \"" + s.words[3] + "\" on " + s.words[2] + ", saw \"" + text + "\"";
                                return false;
                            }
                            f = "expected a text on " + s.words[2] + ", saw an object without one";
                            return false;
                        }});
    Scenario::addStepKind("expect value", {5, 5, [](ScenarioContext& c, const ScenarioStep& s, std::string& f) {
                                               // compare answers false for operators it does not
                                               // know, so without this test a mistyped one could be
                                               // reported as a wrong value.
                                               if (!Scenario::validOp(s.words[3])) {
                                                   f = "expected an operator = != < <= > >=";
                                                   return false;
                                               }
                                               return checkValue(c, s.words[2], s.words[3], s.words[4], f);
                                           }});
    // Pointer steps on a NAME aim at the object's collider as the camera whose
    // culling layers include its layer sees it, and go through the scripted
    // input like a finger. overlay/Close, overlay/Yes and overlay/No press the
    // top overlay's button.
    Scenario::addStepKind("press", {2, 2, [](ScenarioContext& c, const ScenarioStep& s, std::string& f) {
                                        return pointerStep(c, s.words[1], true, true, f);
                                    }});
    // Leaves the pointer held, so a script can play frames or check values before its up step.
    Scenario::addStepKind("down", {2, 2, [](ScenarioContext& c, const ScenarioStep& s, std::string& f) {
                                       return pointerStep(c, s.words[1], true, false, f);
                                   }});
    // Aims afresh at the named object, so the release follows where that object is now, or goes to
    // another object if the script names one.
    Scenario::addStepKind("up", {2, 2, [](ScenarioContext& c, const ScenarioStep& s, std::string& f) {
                                     return pointerStep(c, s.words[1], false, true, f);
                                 }});
    Scenario::addStepKind("drag", {4, 4, dragStep});
    Scenario::addStepKind("expect log", {3, 3, [](ScenarioContext&, const ScenarioStep& s, std::string& f) {
                                             if (Log::contains(s.words[2])) return true;
                                             f = "expected a log line containing \"" + s.words[2] + "\", saw none";
                                             return false;
                                         }});
}

}  // namespace

// The one table of steps, shared by all scripts and filled with the core steps on first use.
// Whichever module calls first, the core steps go in before its own, so a module that reuses a
// core name is the one addStepKind stops.
std::map<std::string, StepKind>& Scenario::kinds() {
    static std::map<std::string, StepKind> k;
    static bool core = false;
    if (!core) {
        // Set before the call, because addCoreSteps comes back here through addStepKind; set after
        // it, the two would call each other without end.
        core = true;
        addCoreSteps();
    }
    return k;
}

void Scenario::addStepKind(const std::string& key, StepKind kind) {
    // Two modules adding one step name would leave whichever came last: every
    // script using it would then run the other module's meaning, silently. It is
    // a programming fault, found the first time any script is run.
    if (!kinds().emplace(key, std::move(kind)).second) {
        std::fprintf(stderr, "zelvorin: the scenario step \"%s\" is added twice\n", key.c_str());
        std::abort();
    }
}

// Tries the first two words as a key, then the first alone. For wait until the longer key matches,
// while wait 2 finds no "wait 2" and falls back to wait. The step must have at least one word. The
// pointer returned stays valid when more kinds are added, since a std::map does not move its
// entries.
const StepKind* Scenario::kindFor(const ScenarioStep& s, std::string* key) {
    auto& k = kinds();
    if (s.words.size() >= 2) {
        auto it = k.find(s.words[0] + " " + s.words[1]);
        if (it != k.end()) {
            if (key) *key = it->first;
            return &it->second;
        }
    }
    auto it = k.find(s.words[0]);
    if (it == k.end()) return nullptr;
    if (key) *key = it->first;
    return &it->second;
}

bool Scenario::validOp(const std::string& op) {
    return op == "=" || op == "!=" || op == "<" || op == "<=" || op == ">" || op == ">=";
}

// Numbers are compared as doubles, so 1 equals 1.0. Text is ordered character by character, which
// puts "10" before "9". Values of different types are unequal, and ordering them with <, <=, > or
// >= gives false.
bool Scenario::compare(const nlohmann::json& seen, const std::string& op, const nlohmann::json& want) {
    if (seen.is_number() && want.is_number()) {
        double a = seen.get<double>(), b = want.get<double>();
        if (op == "=") return a == b;
        if (op == "!=") return a != b;
        if (op == "<") return a < b;
        if (op == "<=") return a <= b;
        if (op == ">") return a > b;
        if (op == ">=") return a >= b;
        return false;
    }
    // Only the ordering operators are handled here; = and != on text go on to the JSON comparison
    // below.
    if (seen.is_string() && want.is_string() && op != "=" && op != "!=") {
        const auto &a = seen.get_ref<const std::string&>(), &b = want.get_ref<const std::string&>();
        if (op == "<") return a < b;
        if (op == "<=") return a <= b;
        if (op == ">") return a > b;
        return a >= b;
    }
    if (op == "=") return seen == want;
    if (op == "!=") return seen != want;
    return false;
}

// Replaces any script held before and stops at the first bad line, with its file and line number
// in err. After a failure the steps read up to that line are still held, so run should follow only
// a parse that returned true.
bool Scenario::parse(const std::string& text, const std::string& file, std::string& err) {
    file_ = file;
    steps_.clear();
    if (text.size() > kMaxScriptBytes) {
        err = file + ": larger than " + std::to_string(kMaxScriptBytes) + " bytes";
        return false;
    }
    std::istringstream in(text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        // Counted before blank and comment lines are skipped, so the numbers in messages match the
        // file.
        ++n;
        if (line.size() > kMaxLineLength) {
            err = file + ":" + std::to_string(n) + ": longer than " + std::to_string(kMaxLineLength) + " characters";
            return false;
        }
        if (steps_.size() >= kMaxSteps) {
            err = file + ":" + std::to_string(n) + ": more than " + std::to_string(kMaxSteps) + " steps";
            return false;
        }
        std::size_t start = line.find_first_not_of(" \t\r");
        // A # starts a comment only as the first character after the blanks; later in a line it is
        // part of a word. The \r in the set above makes the empty lines of a file with CRLF
        // endings blank too.
        if (start == std::string::npos || line[start] == '#') continue;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        ScenarioStep s;
        s.line = n;
        // start still points into the line after the trimming, because the character there is
        // neither a space nor a \r and stops it.
        s.text = line.substr(start);
        bool open = false;
        s.words = splitWords(s.text, open);
        if (open) {
            err = file + ":" + std::to_string(n) + ": unterminated quote";
            return false;
        }
        if (s.words.empty()) continue;  // only blanks the first check does not know (\v, \f)
        std::string key;
        const StepKind* k = kindFor(s, &key);
        if (!k) {
            err = file + ":" + std::to_string(n) + ": unknown step \"" + cutForMessage(s.text) +
                  "\" (see docs/scenarios.md)";
            return false;
        }
        int words = static_cast<int>(s.words.size());
        // Must come before the check below, and so before any run: both index the words without
        // testing how many there are.
        if (words < k->minWords || words > k->maxWords) {
            err = file + ":" + std::to_string(n) + ": \"" + key + "\" takes " + std::to_string(k->minWords - 1) +
                  (k->maxWords != k->minWords ? " to " + std::to_string(k->maxWords - 1) : "") + " words, got \"" +
                  cutForMessage(s.text) + "\"";
            return false;
        }
        if (std::string why; k->check && !k->check(s, why)) {
            err = file + ":" + std::to_string(n) + ": " + s.text + ": " + why;
            return false;
        }
        steps_.push_back(std::move(s));
    }
    return true;
}

bool Scenario::parseFile(const std::string& path, std::string& err) {
    // A folder opens as a stream that reads nothing: it would pass with 0 frames.
    // Pipes and devices are read up to the cap below (a script may come from a pipe).
    std::error_code ec;
    // With an error code, a path that cannot be examined gives false instead of throwing, and the
    // read below then reports it.
    if (std::filesystem::is_directory(path, ec)) {
        err = path + ": cannot read the script (not a file)";
        return false;
    }
    // Reads one byte past the cap at most: /dev/zero or /dev/urandom end here.
    std::string text;
    if (!readCappedFile(path, kMaxScriptBytes, text, err)) {
        if (err.ends_with("cannot be read")) err = path + ": cannot read the script";
        return false;
    }
    if (!parse(text, path, err)) return false;
    // A file of only comments and blank lines parses without a fault, and would otherwise pass
    // having tested nothing.
    if (steps_.empty()) {
        err = path + ": the script has no steps";
        return false;
    }
    return true;
}

// Runs the steps in order on one context, which adds up the frames they play. The first failure
// ends the run with the file, line and text of its step in the message.
ScenarioResult Scenario::run(World& world) {
    ScenarioContext c(world);
    ScenarioResult r;
    for (const auto& s : steps_) {
        std::string failure;
        const StepKind* k = kindFor(s);
        if (!k) failure = "expected a known step";  // parse checked it; kinds may have changed since
        if (!k || !k->run(c, s, failure)) {
            r.ok = false;
            r.message = file_ + ":" + std::to_string(s.line) + ": " + s.text + ": " + failure;
            break;
        }
        // A quit ends the script without marking it failed: the steps after it are skipped, and
        // the frames played so far are still reported.
        if (world.quitRequested()) break;
    }
    r.frames = c.frames;
    return r;
}

// --- context -------------------------------------------------------------------

// As the runner's loop: a full-screen overlay halts the World, and the screen
// still shows it (so a screenshot at the end of a script has the ad on it).
void ScenarioContext::frame() {
    if (!runMainLoopFrame(world, kFrame))
        if (RenderModule* render = RenderModule::find(world)) render->redrawHalted(world);
    // Counted even when an overlay halts the World, so frames and wait steps keep moving towards
    // their end while one is up.
    ++frames;
}

void ScenarioContext::advanceFrames(long long n) {
    for (long long i = 0; i < n && !world.quitRequested(); ++i) frame();
}

namespace {
const ClassInfoBase* classNamed(const std::string& name) { return BehaviourRegistry::find(name); }

// Picks the instance that Class.field reads: the first on an active object, else the first on an
// inactive one, else null. Removed behaviours are skipped. The class must match exactly, so an
// instance of a derived class is not taken for its base.
Behaviour* firstLive(World& w, const ClassInfoBase& info) {
    Behaviour* fallback = nullptr;
    for (Behaviour* b : w.behaviours()) {
        if (&b->classInfo() != &info || b->isRemoved()) continue;
        if (b->gameObject().activeInHierarchy()) return b;
        if (!fallback) fallback = b;
    }
    return fallback;
}
}  // namespace

bool ScenarioContext::readValue(const std::string& classDotField, nlohmann::json& out, const void** ops,
                                std::string& why) const {
    // Splits at the first dot, so any later dot belongs to the field's name.
    std::size_t dot = classDotField.find('.');
    if (dot == std::string::npos) {
        why = "expected Class.field, got " + classDotField;
        return false;
    }
    std::string cls = classDotField.substr(0, dot), field = classDotField.substr(dot + 1);
    const ClassInfoBase* info = classNamed(cls);
    if (!info) {
        why = "expected a class named " + cls + ", saw none";
        return false;
    }
    const FieldInfo* f = info->findField(field);
    if (!f) {
        why = "expected " + cls + " to have a field " + field + ", saw none";
        return false;
    }
    Behaviour* inst = nullptr;
    // A static field belongs to the class, so it can be read with no instance alive; inst then
    // stays null in the address call below.
    if (f->kind != FieldKind::Static) {
        inst = firstLive(world, *info);
        if (!inst) {
            why = "expected a live " + cls + ", saw none";
            return false;
        }
    }
    f->ops->encode(f->address(inst), out);
    // Hands back the field's type operations so that checkValue can bring the script's literal to
    // the same type. Callers that need only the value pass null.
    if (ops) *ops = f->ops;
    return true;
}

// Accepts three forms, tried in this order: a path starting with /, a Class.field that refers to
// an object, and a plain object name. Returns null with the reason in why.
GameObject* ScenarioContext::resolveObject(const std::string& name, std::string& why) const {
    if (name.empty()) {
        why = "expected an object name";
        return nullptr;
    }
    if (name[0] == '/') {
        if (GameObject* o = world.findPath(name)) return o;
        why = "expected an object at " + name + ", saw none";
        return nullptr;
    }
    std::size_t dot = name.find('.');
    // A dot counts as Class.field only if the part before it is a registered class. An object
    // called Door.2 is still found by name as long as no class is called Door.
    if (dot != std::string::npos && classNamed(name.substr(0, dot))) {
        nlohmann::json v;
        if (!readValue(name, v, nullptr, why)) return nullptr;
        if (!v.is_string()) {
            why = "expected " + name + " to reference an object, saw " + v.dump();
            return nullptr;
        }
        // The field's value is taken as a path and looked up again, so text that leads to no
        // object fails here.
        if (GameObject* o = world.findPath(v.get<std::string>())) return o;
        why = "expected " + name + " to reference a live object, saw " + v.dump();
        return nullptr;
    }
    GameObject* inactive = nullptr;
    GameObject* found = nullptr;
    world.forEachObject([&](GameObject& o) {
        // The visit goes on over the remaining objects after a match, so found also keeps the
        // first one. With several objects of one name, the first active one visited wins, and the
        // first inactive one serves only if none is active.
        if (found || o.isDestroyed() || o.name() != name) return;
        if (o.activeInHierarchy()) found = &o;
        else if (!inactive) inactive = &o;
    });
    if (found) return found;
    if (inactive) return inactive;
    why = "expected an object named " + name + ", saw none";
    return nullptr;
}

}  // namespace zel
