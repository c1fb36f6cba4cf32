// Kill tests' harness: a forked child repeats one round of work on the real
// preferences file (a grant, a purchase, ...) and writes one byte to its pipe
// after each round; the parent times one whole round and kills the child that
// far into the next one, so a series of runs moves the kill through the round.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <thread>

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

}  // namespace zel::test
