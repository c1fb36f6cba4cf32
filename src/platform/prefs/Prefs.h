// The preferences of the game: int, float and string values by key, for the
// whole process. Game code calls these statics; the runner installs the SQLite
// store of the data folder at start, unit tests a MemoryPrefsStore (until one
// is installed, a memory store answers). Main thread only.
//
//   - An absent key reads as the default given; so does a key read with get*
//     as another type than it was written as (getFloat of an int key gives the
//     default).
//   - saved* read progress the file may hold in another type (an older file, a
//     column that converts what it stores): what converts exactly converts
//     (numeric text, a whole real, an int read as a float or text); anything
//     else reads as the default with one error line naming the key.
//   - Sets are the player's acts (a purchase, a claim, a toggle, a run's
//     credit) and replace whatever is stored. setDefault* are the automatic
//     writes (start-up defaults, first-use set-up): they write only when the
//     key is absent, so they never replace a stored value, readable or not.
//   - Every set, delete and deleteAll is written through before it returns.
//     When the file cannot be written (a full disk, an I/O error, a read-only
//     file, another game on the folder) the values are kept in memory, one
//     line says so, and the store tries again at the next change.
//   - A change of several keys that must land whole (coins taken, item granted)
//     goes in a Transaction:
//         Prefs::Transaction t;
//         Prefs::setInt("coins", coins - price);
//         Prefs::setInt("item_3", 1);
//         t.commit();
//     A scope that ends without commit() rolls back, in memory and on disk.
//     Scopes opened inside an open one join it: the outermost commit writes
//     everything; an inner scope that ends uncommitted makes the whole
//     transaction roll back at the outermost end.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/prefs/PrefsStore.h"

namespace zel {

class Prefs {
public:
    static int getInt(std::string_view key, int def = 0);
    static float getFloat(std::string_view key, float def = 0.f);
    static std::string getString(std::string_view key, std::string_view def = "");
    static void setInt(std::string_view key, int value);
    // NaN is refused with an error line (SQLite cannot keep it).
    static void setFloat(std::string_view key, float value);
    static void setString(std::string_view key, std::string_view value);
    static int savedInt(std::string_view key, int def = 0);
    static float savedFloat(std::string_view key, float def = 0.f);
    static std::string savedString(std::string_view key, std::string_view def = "");
    // True when key holds a value savedInt reads exactly; false when it is
    // absent or unreadable (no line is logged).
    static bool holdsInt(std::string_view key);
    static void setDefaultInt(std::string_view key, int value);
    static void setDefaultFloat(std::string_view key, float value);
    static void setDefaultString(std::string_view key, std::string_view value);
    static bool hasKey(std::string_view key);
    static void deleteKey(std::string_view key);
    static void deleteAll();

    // Replaces the store (nullptr: a fresh memory store). An open transaction of
    // the old store is rolled back first.
    static void install(std::unique_ptr<PrefsStore> store);
    // As install, handing back the store it replaces (a replay rides on a copy
    // and gives the player's store back untouched).
    static std::unique_ptr<PrefsStore> exchange(std::unique_ptr<PrefsStore> store);
    static PrefsStore& store();
    static bool inTransaction();

    class Transaction {
    public:
        Transaction();
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        // Outermost scope: writes the changes; false if an inner scope ended
        // uncommitted, and then nothing changed. Changes the file cannot take now
        // are kept in memory and written together later, still as one.
        // Inner scope: joins the outer one; false if the transaction is already doomed.
        bool commit();

    private:
        bool done_ = false;
        unsigned generation_;
    };
};

}  // namespace zel
