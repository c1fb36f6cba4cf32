// Write-through under SIGKILL: a child process saves and tells the parent what
// it saved; the parent kills it at once and reopens the file. Nothing the child
// was told was saved may be missing, and a transaction lands whole or not at all.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/SqlitePrefsStore.h"
#include "support/TempDir.h"

namespace zel {
namespace {

namespace fs = std::filesystem;

// A child running body(writeFd); the parent reads what it reports.
class Child {
public:
    explicit Child(const std::function<void(int)>& body) {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            body(fds[1]);
            _exit(0);
        }
        close(fds[1]);
        fd_ = fds[0];
    }
    ~Child() {
        kill();
        if (fd_ >= 0) close(fd_);
    }
    // The next value the child reported; false if it ended first.
    bool next(int& value) {
        auto* p = reinterpret_cast<char*>(&value);
        std::size_t got = 0;
        while (got < sizeof value) {
            ssize_t n = read(fd_, p + got, sizeof value - got);
            if (n <= 0) return false;
            got += static_cast<std::size_t>(n);
        }
        return true;
    }
    void kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }
    bool started() const { return pid_ > 0 && fd_ >= 0; }

private:
    pid_t pid_ = -1;
    int fd_ = -1;
};

void report(int fd, int value) {
    if (write(fd, &value, sizeof value) != static_cast<ssize_t>(sizeof value)) _exit(3);
}

class PrefsDurabilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::clear();
        Log::setEcho(false, true);
    }
    void TearDown() override { Prefs::install(nullptr); }
    // The parent holds no connection while a child runs.
    void openInParent() { Prefs::install(SqlitePrefsStore::open(dir_.path())); }
    void closeInParent() { Prefs::install(nullptr); }

    test::TempDir dir_;
};

TEST_F(PrefsDurabilityTest, EverySetThatReturnedSurvivesSigkill) {
    constexpr int kRuns = 300;
    int lost = 0;
    for (int run = 0; run < kRuns; ++run) {
        const fs::path dir = dir_.path();
        Child child([&dir](int fd) {
            Prefs::install(SqlitePrefsStore::open(dir));
            // Keeps saving, so the kill lands at any point of a write.
            for (int v = Prefs::getInt("counter") + 1;; ++v) {
                Prefs::setInt("counter", v);
                report(fd, v);
            }
        });
        ASSERT_TRUE(child.started());
        int seen = 0;
        for (int i = 0; i <= run % 4; ++i) ASSERT_TRUE(child.next(seen)) << "run " << run;
        child.kill();
        openInParent();
        if (Prefs::getInt("counter") < seen) ++lost;
        closeInParent();
    }
    EXPECT_EQ(lost, 0) << lost << " of " << kRuns << " runs lost a value that was saved";
    EXPECT_EQ(Log::errorCount(), 0u);
}

TEST_F(PrefsDurabilityTest, TransactionKilledHalfWayChangesNeitherKey) {
    openInParent();
    Prefs::setInt("coins", 100);
    closeInParent();
    const fs::path dir = dir_.path();
    Child child([&dir](int fd) {
        Prefs::install(SqlitePrefsStore::open(dir));
        Prefs::Transaction t;
        Prefs::setInt("coins", 40);
        report(fd, Prefs::getInt("coins"));
        pause();  // killed here, before the item is granted
        Prefs::setInt("item_3", 1);
        t.commit();
    });
    int coins = 0;
    ASSERT_TRUE(child.next(coins));
    EXPECT_EQ(coins, 40);
    child.kill();
    openInParent();
    EXPECT_EQ(Prefs::getInt("coins"), 100);
    EXPECT_FALSE(Prefs::hasKey("item_3"));
}

TEST_F(PrefsDurabilityTest, TransactionsKilledAnywhereLandWholeOrNotAtAll) {
    // Each transaction moves one coin into items: their sum never changes.
    constexpr int kTotal = 1000000;
    openInParent();
    Prefs::setInt("coins", kTotal);
    closeInParent();
    const fs::path dir = dir_.path();
    for (int run = 0; run < 150; ++run) {
        Child child([&dir](int fd) {
            Prefs::install(SqlitePrefsStore::open(dir));
            for (;;) {
                Prefs::Transaction t;
                Prefs::setInt("coins", Prefs::getInt("coins") - 1);
                Prefs::setInt("items", Prefs::getInt("items") + 1);
                t.commit();
                report(fd, Prefs::getInt("items"));
            }
        });
        int items = 0;
        for (int i = 0; i <= run % 3; ++i) ASSERT_TRUE(child.next(items)) << "run " << run;
        child.kill();
        openInParent();
        ASSERT_EQ(Prefs::getInt("coins") + Prefs::getInt("items"), kTotal) << "run " << run;
        ASSERT_GE(Prefs::getInt("items"), items) << "run " << run;
        closeInParent();
    }
}

}  // namespace
}  // namespace zel
