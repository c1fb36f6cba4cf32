// Kill tests' harness: a forked child repeats one round of work on the real
// preferences file (a grant, a purchase, ...) and writes one byte to its pipe
// after each round; the parent times one whole round and kills the child that
// far into the next one, so a series of runs moves the kill through the round.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/picking/Picking.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/prefs/SqlitePrefsStore.h"
#include "support/TestWorld.h"

namespace zel::test {

// `child` gets the pipe's write end and must never return (it loops, then is
// killed). Returns the child's wait status, or nothing when the pipe, the fork
// or a round's byte failed.
template <class Child>
std::optional<int> killPartwayIntoARound(Child&& child, double fraction) {
    int fds[2];
    if (pipe(fds) != 0) return std::nullopt;
    const pid_t pid = fork();
    if (pid < 0) return std::nullopt;
    if (pid == 0) {
        close(fds[0]);
        child(fds[1]);
        _exit(4);  // a child that returns is a fault of the test
    }
    close(fds[1]);
    auto round = [&] {
        char c = 0;
        return read(fds[0], &c, 1) == 1;
    };
    bool ok = round();
    const auto start = std::chrono::steady_clock::now();
    ok = ok && round();
    if (ok) std::this_thread::sleep_for((std::chrono::steady_clock::now() - start) * fraction);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    close(fds[0]);
    if (!ok) return std::nullopt;
    return status;
}

// The child's side of a round: one byte on the pipe after each round.
inline void roundDone(int fd) {
    const char done = 1;
    if (write(fd, &done, 1) != 1) _exit(3);
}

// Runs `child` in a forked child that ends by itself (status 0) when `child`
// returns; the parent waits. The child's wait status, or nothing when the
// fork failed.
template <class Child>
std::optional<int> runInAChild(Child&& child) {
    const pid_t pid = fork();
    if (pid < 0) return std::nullopt;
    if (pid == 0) {
        child();
        _exit(0);  // it was never killed
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

// The game's store, which kills the process right after a value `fatal`
// picks (decided before the value is handed over) has been handed to it.
class KilledAtTheStore final : public PrefsStore {
public:
    using Fatal = std::function<bool(std::string_view key, const PrefValue& value)>;
    KilledAtTheStore(std::unique_ptr<PrefsStore> inner, Fatal fatal)
        : inner_(std::move(inner)), fatal_(std::move(fatal)) {}
    // At any value of `key`.
    KilledAtTheStore(std::unique_ptr<PrefsStore> inner, std::string key)
        : KilledAtTheStore(std::move(inner),
                           [key = std::move(key)](std::string_view k, const PrefValue&) { return k == key; }) {}
    const PrefValue* find(std::string_view key) const override { return inner_->find(key); }
    void set(std::string_view key, PrefValue value) override {
        const bool fatal = fatal_(key, value);
        inner_->set(key, std::move(value));
        if (fatal) raise(SIGKILL);
    }
    void erase(std::string_view key) override { inner_->erase(key); }
    void eraseAll() override { inner_->eraseAll(); }
    void begin() override { inner_->begin(); }
    bool commit() override { return inner_->commit(); }
    void rollback() override { inner_->rollback(); }

private:
    std::unique_ptr<PrefsStore> inner_;
    Fatal fatal_;
};

// A click (down, a frame, up, a frame) at the object's place on the screen;
// a child that cannot find it ends with status 4.
inline void clickAt(TestWorld& world, const char* path) {
    double x = 0, y = 0;
    GameObject* b = world.find(path);
    if (!b || !screenPointOf(world.world(), *b, x, y)) _exit(4);
    ScriptedInput& in = *Input::of(world.world()).scripted();
    in.pointerDown(x, y);
    world.frame();
    in.pointerUp(x, y);
    world.frame();
}

// `runs` runs of `child` (as killPartwayIntoARound), the n-th killed n/runs
// of a round into its next round; after each kill, `check` reads what it left.
template <class Child, class Check>
void killThroughTheRound(int runs, Child&& child, Check&& check) {
    for (int run = 0; run < runs; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const auto status = killPartwayIntoARound(child, static_cast<double>(run) / runs);
        ASSERT_TRUE(status) << "the child's rounds did not come";
        ASSERT_TRUE(WIFSIGNALED(*status)) << "the child ended by itself, status " << *status;
        check();
    }
}

// The preferences file in `dir` installed for this object's life; none after.
class PrefsFileOpen {
public:
    explicit PrefsFileOpen(const std::filesystem::path& dir) { Prefs::install(SqlitePrefsStore::open(dir)); }
    ~PrefsFileOpen() { Prefs::install(nullptr); }
    PrefsFileOpen(const PrefsFileOpen&) = delete;
    PrefsFileOpen& operator=(const PrefsFileOpen&) = delete;
};

}  // namespace zel::test
