#include "platform/prefs/prefs.hpp"

#include <SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <map>
#include <mutex>
#include <system_error>

#include "platform/core/log.hpp"
#include "platform/web/web_host.hpp"

namespace qe {
namespace {

namespace fs = std::filesystem;

struct Value {
    Prefs::Type type = Prefs::Type::Int;
    int32_t i = 0;
    float f = 0.f;
    std::string s;
};

// Why an attempt to open a store file failed decides what happens to the file:
// a damaged one is set aside, one we merely cannot reach (locked, out of
// memory, transient I/O) is left untouched for the next run.
enum class Outcome { Ok, Damaged, Unavailable };

// One open database with the statements the setters need.
struct Connection {
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* erase = nullptr;
    sqlite3_stmt* eraseAll = nullptr;

    void Close() {
        sqlite3_finalize(upsert);
        sqlite3_finalize(erase);
        sqlite3_finalize(eraseAll);
        if (db) sqlite3_close_v2(db);
        *this = Connection{};
    }
};

struct Store {
    // Systems on worker threads (analytics, remote values) may read preferences.
    std::mutex mu;
    std::map<std::string, Value> values;
    Connection conn;
    std::string dir;
    bool writeFailing = false;  // log a failing disk once, not on every setter
    bool readOnly = false;      // the folder refuses writes: values live in memory this run
    int groupDepth = 0;         // open Prefs::Group scopes
    bool groupBegun = false;    // the outermost one holds an SQLite transaction
    bool groupFailed = false;   // a write inside the open group did not reach the disk
    // Writes of the open commit, for the crash-test journal.
    std::vector<std::string> pendingKeys;
    // Crash-test hooks, read at Open: a journal of acknowledged commits and a
    // key whose commit ends the process at once.
    int journalFd = -1;
    std::string killAtKey;
    int killAtNth = 1;  // the n-th commit holding the key ends the process
};

Store& S() {
    static Store store;
    return store;
}

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";

struct Attempt {
    Outcome outcome = Outcome::Ok;
    std::string reason;
    Connection conn;
    std::map<std::string, Value> values;
    bool hadTable = false;  // the file held our table before this open
};

Outcome Classify(int rc, bool fileExisted) {
    switch (rc & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_FORMAT:
        case SQLITE_ERROR:  // our own schema statements failing: not our table
            return Outcome::Damaged;
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_READONLY:
            return fileExisted ? Outcome::Damaged : Outcome::Unavailable;
        default:
            return Outcome::Unavailable;
    }
}

std::string Text(sqlite3_stmt* st, int col) {
    const auto* p = static_cast<const char*>(sqlite3_column_blob(st, col));
    int n = sqlite3_column_bytes(st, col);
    return p ? std::string(p, size_t(n)) : std::string();
}

bool Fail(Attempt& a, int rc, bool existed) {
    a.outcome = Classify(rc, existed);
    a.reason = a.conn.db ? sqlite3_errmsg(a.conn.db) : sqlite3_errstr(rc);
    a.conn.Close();
    return false;
}

// Runs a statement that may return one row; `out` gets its first column.
int RunSingle(sqlite3* db, const char* sql, std::string* out = nullptr) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(st);
    if (rc == SQLITE_ROW && out) *out = Text(st, 0);
    if (rc == SQLITE_ROW || rc == SQLITE_DONE) rc = SQLITE_OK;
    sqlite3_finalize(st);
    return rc;
}

// Reads one stored row; false (with a log line) when it holds nothing we wrote.
bool ReadRow(sqlite3_stmt* st, std::string& key, Value& v) {
    key = Text(st, 0);
    int64_t type = sqlite3_column_int64(st, 1);
    int cls = sqlite3_column_type(st, 2);
    bool ok = false;
    if (type == int64_t(Prefs::Type::Int) && cls == SQLITE_INTEGER) {
        int64_t x = sqlite3_column_int64(st, 2);
        ok = x >= std::numeric_limits<int32_t>::min() && x <= std::numeric_limits<int32_t>::max();
        v.type = Prefs::Type::Int;
        v.i = int32_t(x);
    } else if (type == int64_t(Prefs::Type::Float) &&
               (cls == SQLITE_FLOAT || cls == SQLITE_INTEGER || cls == SQLITE_NULL)) {
        // SQLite stores a NaN as NULL.
        v.type = Prefs::Type::Float;
        v.f = cls == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                 : float(sqlite3_column_double(st, 2));
        ok = true;
    } else if (type == int64_t(Prefs::Type::String) && (cls == SQLITE_TEXT || cls == SQLITE_BLOB)) {
        v.type = Prefs::Type::String;
        v.s = Text(st, 2);
        ok = true;
    }
    if (!ok) LogError("prefs: skipping stored key '" + key + "': its value does not match its type");
    return ok;
}

bool ReadValues(Attempt& a) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(a.conn.db, "SELECT key, type, value FROM prefs", -1, &st, nullptr);
    if (rc != SQLITE_OK) return Fail(a, rc, true);
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        std::string key;
        Value v;
        if (ReadRow(st, key, v)) a.values[std::move(key)] = std::move(v);
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return Fail(a, rc, true);
    return true;
}

bool TryOpen(const fs::path& path, Attempt& a) {
    a = Attempt{};
    std::error_code ec;
    bool existed = fs::exists(path, ec);
    int rc = sqlite3_open_v2(path.string().c_str(), &a.conn.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    if (rc != SQLITE_OK) return Fail(a, rc, existed);
    sqlite3_busy_timeout(a.conn.db, 2000);

    std::string check;
    rc = RunSingle(a.conn.db, "PRAGMA integrity_check", &check);
    if (rc != SQLITE_OK) return Fail(a, rc, existed);
    if (check != "ok") {
        a.outcome = Outcome::Damaged;
        // The report lists one problem per line; the log keeps it to one line.
        for (char& c : check)
            if (c == '\n') c = ' ';
        if (check.size() > 200) check = check.substr(0, 200) + "...";
        a.reason = "integrity check failed: " + check;
        a.conn.Close();
        return false;
    }

    std::string mode;
    rc = RunSingle(a.conn.db, "PRAGMA journal_mode=WAL", &mode);
    if (rc != SQLITE_OK) return Fail(a, rc, existed);
    // Without WAL (a file system with no shared memory) commits are still durable, only slower.
    if (mode != "wal") LogError("prefs: WAL journal unavailable for " + path.string() + ", using " + mode);
    if ((rc = RunSingle(a.conn.db, "PRAGMA synchronous=NORMAL")) != SQLITE_OK) return Fail(a, rc, existed);
    std::string tables;
    rc = RunSingle(a.conn.db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'prefs'",
                   &tables);
    if (rc != SQLITE_OK) return Fail(a, rc, existed);
    a.hadTable = tables == "1";
    if ((rc = RunSingle(a.conn.db, kSchema)) != SQLITE_OK) return Fail(a, rc, existed);
    if (!ReadValues(a)) return false;

    const char* upsert =
        "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
        "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
    if ((rc = sqlite3_prepare_v2(a.conn.db, upsert, -1, &a.conn.upsert, nullptr)) != SQLITE_OK ||
        (rc = sqlite3_prepare_v2(a.conn.db, "DELETE FROM prefs WHERE key = ?1", -1, &a.conn.erase,
                                 nullptr)) != SQLITE_OK ||
        (rc = sqlite3_prepare_v2(a.conn.db, "DELETE FROM prefs", -1, &a.conn.eraseAll, nullptr)) != SQLITE_OK)
        return Fail(a, rc, existed);
    if (sqlite3_db_readonly(a.conn.db, "main") == 1)
        LogError("prefs: " + path.string() + " is read-only; changes this run will not be kept");
    return true;
}

void RemoveQuietly(const fs::path& p) {
    std::error_code ec;
    fs::remove(p, ec);
}

fs::path WithSuffix(const fs::path& p, const std::string& suffix) {
    return fs::path(p.string() + suffix);
}

// Renames a damaged file to <name>.corrupt-<unix time>. SQLite usually drops
// the file's write-ahead log when the failed connection closes; one that is
// left belongs to the damaged file and must never be replayed onto another,
// so it goes aside too.
// Returns the new name, or empty when the file could not be moved.
std::string SetAside(const fs::path& path) {
    std::error_code ec;
    std::string base = path.string() + ".corrupt-" + std::to_string(int64_t(std::time(nullptr)));
    std::string target = base;
    for (int n = 1; fs::exists(target, ec); ++n) target = base + "-" + std::to_string(n);
    fs::rename(path, target, ec);
    if (ec) {
        LogError("prefs: cannot move " + path.string() + " aside: " + ec.message());
        fs::remove(path, ec);
        if (ec) return {};
        target = "(deleted)";
    }
    if (fs::exists(WithSuffix(path, "-wal"), ec)) {
        fs::rename(WithSuffix(path, "-wal"), target + "-wal", ec);
        if (ec) RemoveQuietly(WithSuffix(path, "-wal"));
    }
    RemoveQuietly(WithSuffix(path, "-shm"));
    return target;
}

// Copies the checked store to <bak> through a temporary file, so a crash
// mid-copy never replaces the last good copy with half a file.
void MakeBackup(sqlite3* src, const fs::path& bak) {
    fs::path tmp = WithSuffix(bak, "-tmp");
    for (const char* s : {"", "-journal", "-wal", "-shm"}) RemoveQuietly(WithSuffix(tmp, s));
    sqlite3* dst = nullptr;
    int rc = sqlite3_open_v2(tmp.string().c_str(), &dst, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_backup* b = sqlite3_backup_init(dst, "main", src, "main");
        if (b) {
            rc = sqlite3_backup_step(b, -1);
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
            int fin = sqlite3_backup_finish(b);
            if (rc == SQLITE_OK) rc = fin;
        } else {
            rc = sqlite3_errcode(dst);
        }
    }
    std::string why = dst ? sqlite3_errmsg(dst) : sqlite3_errstr(rc);
    sqlite3_close_v2(dst);
    std::error_code ec;
    if (rc == SQLITE_OK) fs::rename(tmp, bak, ec);
    if (rc != SQLITE_OK || ec) {
        LogError("prefs: could not write the backup " + bak.string() + ": " + (ec ? ec.message() : why));
        RemoveQuietly(tmp);
    }
}

// The keys in a store file, or -1 when it cannot be read as one of ours.
int64_t CountKeys(const fs::path& file) {
    sqlite3* db = nullptr;
    int64_t n = -1;
    if (sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        std::string text;
        if (RunSingle(db, "SELECT count(*) FROM prefs", &text) == SQLITE_OK && !text.empty())
            n = std::strtoll(text.c_str(), nullptr, 10);
    }
    sqlite3_close_v2(db);
    return n;
}

// An existing store in a folder (or a file) that refuses writes.
bool ReadOnlyFolder(const fs::path& dir, const fs::path& path) {
    std::error_code ec;
    if (!fs::exists(path, ec)) return false;
    return access(path.c_str(), W_OK) != 0 || access(dir.c_str(), W_OK) != 0;
}

// Reads the store without writing anything beside it. Without a writable
// folder SQLite may not build the log's index; then the main file alone is
// read, which holds everything up to the last clean save.
bool OpenReadOnly(const fs::path& path, Attempt& a) {
    a = Attempt{};
    for (const std::string& uri :
         {"file:" + path.string() + "?mode=ro", "file:" + path.string() + "?immutable=1"}) {
        a.conn.Close();
        int rc = sqlite3_open_v2(uri.c_str(), &a.conn.db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        if (rc != SQLITE_OK) {
            Fail(a, rc, true);
            continue;
        }
        if (ReadValues(a)) {
            a.conn.Close();  // writes stay in memory: nothing to keep open
            return true;
        }
    }
    return false;
}

void Adopt(Attempt& a, const fs::path& dir) {
    Store& s = S();
    s.conn = a.conn;
    a.conn = Connection{};
    s.values = std::move(a.values);
    s.dir = dir.string();
    s.writeFailing = false;
    s.readOnly = false;
    s.pendingKeys.clear();
    if (s.journalFd >= 0) close(s.journalFd);
    s.journalFd = -1;
    if (const char* j = std::getenv("QE_PREFS_JOURNAL"); j && *j)
        s.journalFd = open(j, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    const char* k = std::getenv("QE_PREFS_KILL_AT");
    s.killAtKey = k ? k : "";
    const char* n = std::getenv("QE_PREFS_KILL_AT_NTH");
    s.killAtNth = n ? std::max(1, std::atoi(n)) : 1;
}

void SaveLocked() {
    Store& s = S();
    if (!s.conn.db) return;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(s.conn.db, "PRAGMA wal_checkpoint(TRUNCATE)", -1, &st, nullptr) != SQLITE_OK) {
        LogError(std::string("prefs: save failed: ") + sqlite3_errmsg(s.conn.db));
        return;
    }
    int rc = sqlite3_step(st);
    // The first column is 1 when a reader kept the checkpoint from finishing.
    if (rc != SQLITE_ROW || sqlite3_column_int(st, 0) != 0)
        LogError(std::string("prefs: save did not complete: ") + sqlite3_errmsg(s.conn.db));
    sqlite3_finalize(st);
    WebHost::SyncStore();
}

void CloseLocked() {
    Store& s = S();
    if (!s.readOnly) SaveLocked();
    s.readOnly = false;
    s.conn.Close();
    s.values.clear();
    s.dir.clear();
}

// Crash-test journal: before a commit its writes ("S key type value", string
// values as "<bytes>:<text>", or "D key") and "P"; after it "C". A kill
// leaves a commit that is either acknowledged (C), in doubt (P) or never
// begun. With the kill hook set, the process ends right after the "C" of
// the commit that wrote the chosen key.
void Intent() {
    Store& s = S();
    if (s.journalFd < 0) return;
    std::string out;
    for (const std::string& key : s.pendingKeys) {
        auto it = s.values.find(key);
        if (it == s.values.end()) {
            out += "D " + key + "\n";
            continue;
        }
        const Value& v = it->second;
        out += "S " + key + " " + std::to_string(int(v.type)) + " ";
        char buf[32];
        switch (v.type) {
            case Prefs::Type::Int:
                out += std::to_string(v.i);
                break;
            case Prefs::Type::Float:
                std::snprintf(buf, sizeof buf, "%.9g", double(v.f));
                out += buf;
                break;
            case Prefs::Type::String:
                out += std::to_string(v.s.size()) + ":" + v.s;
                break;
        }
        out += "\n";
    }
    out += "P\n";
    if (write(s.journalFd, out.data(), out.size()) != ssize_t(out.size()))
        LogError("prefs: crash-test journal write failed");
}

void Acknowledge() {
    Store& s = S();
    bool kill = false;
    for (const std::string& key : s.pendingKeys) kill = kill || (!s.killAtKey.empty() && key == s.killAtKey);
    if (kill) kill = --s.killAtNth <= 0;
    s.pendingKeys.clear();
    if (s.journalFd >= 0 && write(s.journalFd, "C\n", 2) != 2)
        LogError("prefs: crash-test journal write failed");
    // In a browser the file lives in memory until written back to IndexedDB.
    WebHost::SyncStore();
    if (kill) raise(SIGKILL);
}

// Runs a prepared write statement; the store keeps working in memory when the disk refuses.
void RunWrite(sqlite3_stmt* st, const std::string& key) {
    Store& s = S();
    if (!s.groupBegun) Intent();
    int rc = sqlite3_step(st);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    if (rc == SQLITE_DONE) {
        s.writeFailing = false;
        if (!s.groupBegun) Acknowledge();
        return;
    }
    if (s.groupDepth > 0) s.groupFailed = true;
    if (!s.groupBegun) s.pendingKeys.clear();
    if (!s.writeFailing)
        LogError("prefs: could not write '" + key + "' to the store: " + sqlite3_errmsg(s.conn.db));
    s.writeFailing = true;
}

void BindText(sqlite3_stmt* st, int index, const std::string& text) {
    sqlite3_bind_text(st, index, text.data(), int(text.size()), SQLITE_TRANSIENT);
}

void Set(const std::string& key, Value v) {
    Store& s = S();
    std::lock_guard lock(s.mu);
    s.values[key] = v;
    // After a failed write the rest of its group stays in memory too: half a change never lands.
    if (s.groupDepth > 0 && s.groupFailed) return;
    if (sqlite3_stmt* st = s.conn.upsert) {
        s.pendingKeys.push_back(key);
        BindText(st, 1, key);
        sqlite3_bind_int(st, 2, int(v.type));
        switch (v.type) {
            case Prefs::Type::Int:
                sqlite3_bind_int(st, 3, v.i);
                break;
            case Prefs::Type::Float:
                sqlite3_bind_double(st, 3, double(v.f));
                break;
            case Prefs::Type::String:
                BindText(st, 3, v.s);
                break;
        }
        RunWrite(st, key);
    }
}

// The stored value when the key exists with that type, else null.
const Value* Find(const std::string& key, Prefs::Type type) {
    auto& values = S().values;
    auto it = values.find(key);
    return it != values.end() && it->second.type == type ? &it->second : nullptr;
}

}  // namespace

bool Prefs::Open(const std::string& dirName) {
    Store& s = S();
    std::lock_guard lock(s.mu);
    CloseLocked();

    const fs::path dir(dirName);
    const fs::path path = dir / "prefs.db";
    const fs::path bak = dir / "prefs.db.bak";
    std::error_code ec;
    fs::create_directories(dir, ec);

    Attempt a;
    if (ReadOnlyFolder(dir, path)) {
        // A folder we cannot write to is not a damaged store: keep the progress, save nothing.
        if (OpenReadOnly(path, a)) {
            Adopt(a, dir);
            s.readOnly = true;
            LogError("prefs: " + dir.string() +
                     " is read-only; progress is kept but nothing will be saved this run");
            return true;
        }
        LogError("prefs: cannot read the store in the read-only folder " + dir.string() + " (" + a.reason +
                 "); preferences are kept in memory only this run");
        return false;
    }
    if (TryOpen(path, a)) {
        const int64_t backupKeys = fs::exists(bak, ec) ? CountKeys(bak) : -1;
        if (!(a.values.empty() && backupKeys > 0)) {
            // Play never deletes keys, so a store holding fewer than its backup
            // is not trusted to replace it.
            if (backupKeys > int64_t(a.values.size()))
                LogError("prefs: " + path.string() + " holds fewer keys (" + std::to_string(a.values.size()) +
                         ") than its last good copy (" + std::to_string(backupKeys) + "); the copy is kept");
            else
                MakeBackup(a.conn.db, bak);
            Adopt(a, dir);
            return true;
        }
        // An empty or table-less file (a zero-length store opens as a valid
        // empty database) beside a backup with data is damage, not a new player.
        a.outcome = Outcome::Damaged;
        a.reason = a.hadTable ? "it holds no keys" : "it has no table of ours";
        a.conn.Close();
    }
    if (a.outcome == Outcome::Damaged) {
        std::string aside = SetAside(path);
        if (!aside.empty()) {
            bool haveBak = fs::exists(bak, ec);
            LogError("prefs: store " + path.string() + " is damaged (" + a.reason + "); moved it aside to " +
                     aside + (haveBak ? ", restoring the last good copy" : ", no good copy to restore"));
            if (haveBak) {
                fs::copy_file(bak, path, fs::copy_options::overwrite_existing, ec);
                if (!ec && TryOpen(path, a)) {
                    Log("prefs: restored " + path.string() + " from " + bak.string() + " (" +
                        std::to_string(a.values.size()) + " keys)");
                    Adopt(a, dir);
                    return true;
                }
                LogError("prefs: the last good copy " + bak.string() + " is unusable (" +
                         (ec ? ec.message() : a.reason) + "); starting with an empty store");
                for (const char* sfx : {"", "-wal", "-shm"}) RemoveQuietly(WithSuffix(path, sfx));
                // A copy that merely could not be opened this time stays for the next run.
                if (ec || a.outcome == Outcome::Damaged) SetAside(bak);
            }
            if (TryOpen(path, a)) {
                Adopt(a, dir);
                return true;
            }
        }
    }
    LogError("prefs: cannot open a store in " + dir.string() + " (" + a.reason +
             "); preferences are kept in memory only this run");
    return false;
}

void Prefs::Close() {
    Store& s = S();
    std::lock_guard lock(s.mu);
    CloseLocked();
}

std::string Prefs::DataDir() {
    Store& s = S();
    std::lock_guard lock(s.mu);
    return s.dir;
}

std::string Prefs::DefaultDataDir() {
    char* p = SDL_GetPrefPath("QuilloStudio", "Quillo");
    if (!p) {
        LogError(std::string("prefs: no per-user data folder (") + SDL_GetError() +
                 "), using the current folder");
        return ".";
    }
    std::string dir(p);
    SDL_free(p);
    while (dir.size() > 1 && (dir.back() == '/' || dir.back() == '\\')) dir.pop_back();
    return dir;
}

int32_t Prefs::GetInt(const std::string& key, int32_t def) {
    std::lock_guard lock(S().mu);
    const Value* v = Find(key, Type::Int);
    return v ? v->i : def;
}

float Prefs::GetFloat(const std::string& key, float def) {
    std::lock_guard lock(S().mu);
    const Value* v = Find(key, Type::Float);
    return v ? v->f : def;
}

std::string Prefs::GetString(const std::string& key, const std::string& def) {
    std::lock_guard lock(S().mu);
    const Value* v = Find(key, Type::String);
    return v ? v->s : def;
}

void Prefs::SetInt(const std::string& key, int32_t value) {
    Set(key, Value{Type::Int, value, 0.f, {}});
}
void Prefs::SetFloat(const std::string& key, float value) {
    Set(key, Value{Type::Float, 0, value, {}});
}
void Prefs::SetString(const std::string& key, const std::string& value) {
    Set(key, Value{Type::String, 0, 0.f, value});
}

bool Prefs::HasKey(const std::string& key) {
    Store& s = S();
    std::lock_guard lock(s.mu);
    return s.values.count(key) != 0;
}

void Prefs::DeleteKey(const std::string& key) {
    Store& s = S();
    std::lock_guard lock(s.mu);
    s.values.erase(key);
    if (s.groupDepth > 0 && s.groupFailed) return;
    if (sqlite3_stmt* st = s.conn.erase) {
        s.pendingKeys.push_back(key);
        BindText(st, 1, key);
        RunWrite(st, key);
    }
}

void Prefs::DeleteAll() {
    Store& s = S();
    std::lock_guard lock(s.mu);
    if (s.conn.eraseAll) RunWrite(s.conn.eraseAll, "(all keys)");
    s.values.clear();
    // A wipe asked for is the one reason a store may hold less than its
    // backup; the backup goes with it so the next start does not restore it.
    if (!s.dir.empty() && !s.readOnly) RemoveQuietly(fs::path(s.dir) / "prefs.db.bak");
    WebHost::SyncStore();
}

void Prefs::Save() {
    std::lock_guard lock(S().mu);
    if (S().readOnly) return;
    if (S().groupDepth > 0) return;  // the group's commit comes first; a checkpoint inside it would split it
    SaveLocked();
}

Prefs::Group::Group() {
    Store& s = S();
    std::lock_guard lock(s.mu);
    if (s.groupDepth++ > 0 || !s.conn.db) return;
    s.groupFailed = false;
    char* err = nullptr;
    if (sqlite3_exec(s.conn.db, "BEGIN IMMEDIATE", nullptr, nullptr, &err) == SQLITE_OK) {
        s.groupBegun = true;
    } else {
        // Without the transaction each write still commits on its own.
        LogError(std::string("prefs: cannot group writes: ") + (err ? err : "unknown error"));
    }
    sqlite3_free(err);
}

Prefs::Group::~Group() {
    Store& s = S();
    std::lock_guard lock(s.mu);
    if (--s.groupDepth > 0) return;
    const bool begun = s.groupBegun;
    s.groupBegun = false;
    if (!s.conn.db) return;
    bool ok = !s.groupFailed;
    if (begun) {
        if (ok) Intent();
        char* err = nullptr;
        if (sqlite3_exec(s.conn.db, "COMMIT", nullptr, nullptr, &err) != SQLITE_OK) {
            ok = false;
            LogError(std::string("prefs: could not commit a group of writes: ") +
                     (err ? err : "unknown error"));
            sqlite3_exec(s.conn.db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        sqlite3_free(err);
    }
    if (ok && begun) {
        Acknowledge();
    } else if (!ok) {
        // Said every time: each group is a player action (a win, a purchase)
        // that is now kept in memory only.
        std::string keys;
        for (const std::string& k : s.pendingKeys) keys += (keys.empty() ? "" : ", ") + k;
        LogError("prefs: a change (" + keys + ") could not be saved; it is kept only until the game closes");
        s.writeFailing = true;
        s.pendingKeys.clear();
    }
    s.groupFailed = false;
}

std::vector<Prefs::Entry> Prefs::All() {
    Store& s = S();
    std::lock_guard lock(s.mu);
    std::vector<Entry> out;
    out.reserve(s.values.size());
    for (const auto& [key, v] : s.values) out.push_back(Entry{key, v.type, v.i, v.f, v.s});
    return out;
}

}  // namespace qe
