// A disk that fails on demand, for tests: an SQLite VFS over the default one,
// made the default while a FaultyDisk lives. With `full` every write or sync
// answers SQLITE_FULL; with `readErrors` every read of a database page answers
// an I/O error. Also WritesRefused: the data folder and file as a user without
// write rights sees them (as root, chmod stops nothing, so the test drops to
// the unprivileged "nobody" for the scope).
#pragma once

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace zel::test {

class FaultyDisk {
public:
    static inline bool full = false;
    static inline bool readErrors = false;

    FaultyDisk() {
        // The VFS lives for the whole process: a connection opened through it may
        // close after this object is gone.
        static sqlite3_vfs* base = sqlite3_vfs_find(nullptr);
        static sqlite3_vfs vfs = [] {
            sqlite3_vfs v = *base;
            v.zName = "zel-faulty";
            v.szOsFile = static_cast<int>(sizeof(File)) + base->szOsFile;
            v.xOpen = &FaultyDisk::open;  // pAppData stays the real one's: its other methods read it
            return v;
        }();
        base_ = base;
        baseOf() = base;
        sqlite3_vfs_register(&vfs, 1);
        full = readErrors = false;
    }
    ~FaultyDisk() {
        sqlite3_vfs_register(base_, 1);
        full = readErrors = false;
    }
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;

private:
    struct File {
        sqlite3_file head;  // our methods
        sqlite3_io_methods methods;
        sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };
    static File* of(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
    static sqlite3_vfs*& baseOf() {
        static sqlite3_vfs* base = nullptr;
        return base;
    }

    static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
        sqlite3_vfs* base = baseOf();
        File* file = of(f);
        int rc = base->xOpen(base, name, file->real(), flags, outFlags);
        if (rc != SQLITE_OK || !file->real()->pMethods) {
            f->pMethods = nullptr;
            return rc;
        }
        file->methods = *file->real()->pMethods;
        file->methods.xClose = [](sqlite3_file* g) { return of(g)->real()->pMethods->xClose(of(g)->real()); };
        file->methods.xRead = [](sqlite3_file* g, void* p, int n, sqlite3_int64 at) {
            if (readErrors) return SQLITE_IOERR_READ;
            return of(g)->real()->pMethods->xRead(of(g)->real(), p, n, at);
        };
        file->methods.xWrite = [](sqlite3_file* g, const void* p, int n, sqlite3_int64 at) {
            if (full) return SQLITE_FULL;
            return of(g)->real()->pMethods->xWrite(of(g)->real(), p, n, at);
        };
        file->methods.xSync = [](sqlite3_file* g, int how) {
            if (full) return SQLITE_IOERR_FSYNC;
            return of(g)->real()->pMethods->xSync(of(g)->real(), how);
        };
        // Everything else passes straight through to the real file.
#define ZEL_PASS(member, ...)                                        \
    file->methods.member = [](sqlite3_file* g, auto... a) {          \
        return of(g)->real()->pMethods->member(of(g)->real(), a...); \
    }
        ZEL_PASS(xTruncate);
        ZEL_PASS(xFileSize);
        ZEL_PASS(xLock);
        ZEL_PASS(xUnlock);
        ZEL_PASS(xCheckReservedLock);
        ZEL_PASS(xFileControl);
        file->methods.xSectorSize = [](sqlite3_file* g) { return of(g)->real()->pMethods->xSectorSize(of(g)->real()); };
        file->methods.xDeviceCharacteristics = [](sqlite3_file* g) {
            return of(g)->real()->pMethods->xDeviceCharacteristics(of(g)->real());
        };
        ZEL_PASS(xShmMap);
        ZEL_PASS(xShmLock);
        file->methods.xShmBarrier = [](sqlite3_file* g) { of(g)->real()->pMethods->xShmBarrier(of(g)->real()); };
        ZEL_PASS(xShmUnmap);
        ZEL_PASS(xFetch);
        ZEL_PASS(xUnfetch);
#undef ZEL_PASS
        f->pMethods = &file->methods;
        return SQLITE_OK;
    }

    sqlite3_vfs* base_ = nullptr;
};

// For the scope: the folder (and, with fileToo, its files) cannot be written by
// this process. Left as they were at the end.
class WritesRefused {
public:
    WritesRefused(const std::filesystem::path& dir, bool folder, bool files) : dir_(dir) {
        namespace fs = std::filesystem;
        for (const auto& e : fs::directory_iterator(dir))
            fs::permissions(e.path(), files ? fs::perms(0444) : fs::perms(0666));
        fs::permissions(dir, folder ? fs::perms(0555) : fs::perms(0777));
        if (geteuid() == 0) dropped_ = seteuid(65534) == 0;
    }
    ~WritesRefused() {
        namespace fs = std::filesystem;
        if (dropped_ && seteuid(0) != 0) return;
        fs::permissions(dir_, fs::perms(0700));
        for (const auto& e : fs::directory_iterator(dir_)) fs::permissions(e.path(), fs::perms(0644));
    }
    WritesRefused(const WritesRefused&) = delete;
    WritesRefused& operator=(const WritesRefused&) = delete;
    // False when the test runs as root and could not give up its rights.
    bool effective() const { return geteuid() != 0; }

private:
    std::filesystem::path dir_;
    bool dropped_ = false;
};

}  // namespace zel::test
