#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace qe {

// The preference store: typed keys (32-bit int, 32-bit float, string) kept in
// memory and written through to SQLite (WAL) in `<dir>/prefs.db`.
//
// Reads come from memory and never create a key. Every Set/Delete reaches the
// database before it returns, so killing the process loses nothing; Save()
// checkpoints the log into the main file so a power cut loses nothing either.
// A damaged store is set aside at Open and the copy made at the last clean
// start (prefs.db.bak) is used instead; an empty or table-less store beside a
// backup with data counts as damaged, and a store holding fewer keys than its
// backup never replaces it (DeleteAll removes the backup). A store in a folder
// that refuses writes is read and kept in memory, saving nothing. Before Open
// (and after Close) the store lives in memory only.
//
// Crash tests: QE_PREFS_JOURNAL=<file> appends every commit's writes before
// it is made ("S key type value" / "D key" lines, then "P") and "C" once it
// is durable; QE_PREFS_KILL_AT=<key> ends the process right after the commit
// that writes that key (the n-th such commit with QE_PREFS_KILL_AT_NTH=n).
class Prefs final {
public:
    enum class Type : uint8_t { Int = 0, Float = 1, String = 2 };

    struct Entry {
        std::string key;
        Type type = Type::Int;
        int32_t i = 0;
        float f = 0.f;
        std::string s;
    };

    // Opens or creates dir/prefs.db (and dir). False only when no file store
    // could be opened at all; the store then works in memory for this run.
    static bool Open(const std::string& dir);
    // Makes the written values durable, closes the file and empties the store.
    static void Close();
    // The folder of the open store; empty when working in memory.
    static std::string DataDir();
    // The platform's per-user data folder for the game, without a trailing slash.
    static std::string DefaultDataDir();

    // A missing key or one of another type reads as `def`.
    static int32_t GetInt(const std::string& key, int32_t def = 0);
    static float GetFloat(const std::string& key, float def = 0.f);
    static std::string GetString(const std::string& key, const std::string& def = "");
    // A Set replaces the key's value and, if it differs, its type.
    static void SetInt(const std::string& key, int32_t value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);

    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Moves everything written into the main database file and syncs it.
    static void Save();

    // Every key, sorted by key.
    static std::vector<Entry> All();

    // Writes made while a Group lives reach the database in one commit when
    // the outermost Group ends: one player action that sets several keys (a
    // win, a purchase, a penalty) is on disk whole or not at all. Groups nest;
    // reads inside see the new values at once. A group that cannot reach the
    // disk logs every time and keeps its values in memory. Main thread only.
    class Group final {
    public:
        Group();
        ~Group();
        Group(const Group&) = delete;
        Group& operator=(const Group&) = delete;
    };
};

}  // namespace qe
