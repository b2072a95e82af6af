/*
 * Exercises the key-value store behind Prefs on real files, checking what a later Open finds after
 * a normal close, a killed process, a damaged file, a read-only folder or a full disk. Most
 * durability tests follow one path: open, write, close or kill, change the files by hand, open
 * again and read. Prefs is reached through static calls and so is shared by the whole process,
 * which is why the fixture closes it around each test and gives each test its own folder.
 * Scenarios that would kill or restrict the process run in a forked child, which reports through a
 * pipe or its exit code.
 */
#include "platform/prefs/prefs.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/log.hpp"

namespace fs = std::filesystem;
using qe::Prefs;

namespace {

// Gives each test a folder of its own that does not exist yet. Tests that need it before Open
// create it themselves, and tests that never open a store can check that it stays absent.
class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A store left open by an earlier test in the same process would otherwise carry its
        // values and its folder into this one.
        Prefs::Close();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        // Names of parameterised tests contain slashes, as in Damages/PrefsDamageTest, and would
        // turn into nested folders. With underscores the name stays a single folder.
        for (char& c : name)
            if (c == '/') c = '_';
        dir_ = fs::temp_directory_path() / ("quillo_prefs_" + std::to_string(getpid()) + "_" + name);
        fs::remove_all(dir_);
        qe::ClearLog();
    }
    void TearDown() override {
        Prefs::Close();
        fs::remove_all(dir_);
    }

    std::string Dir() const { return dir_.string(); }
    fs::path Db() const { return dir_ / "prefs.db"; }
    // Stands for a game restart: what is read afterwards has to come from disk. A failed assertion
    // in here ends only this helper, not the test that called it.
    void Reopen() {
        Prefs::Close();
        ASSERT_TRUE(Prefs::Open(Dir()));
    }
    // Lists the damaged stores that were set aside. The directory iterator throws when the folder
    // is missing, so call this only once the folder exists.
    std::vector<std::string> CorruptFiles() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir_)) {
            std::string n = e.path().filename().string();
            // Searching backwards from position 0 can match only at the start, which makes this a
            // prefix test.
            if (n.rfind("prefs.db.corrupt-", 0) == 0) out.push_back(n);
        }
        return out;
    }
    // Searches the log lines gathered since the last ClearLog, so a test that wants the message of
    // one particular Open clears the log just before it.
    static bool LoggedError(const std::string& needle) {
        for (const auto& l : qe::LogLines())
            if (l.error && l.text.find(needle) != std::string::npos) return true;
        return false;
    }

    fs::path dir_;
};

fs::path WithSuffixForTest(const fs::path& p, const char* sfx) {
    return fs::path(p.string() + sfx);
}

// Replaces the whole content. The stream closes on return, so the bytes are in the file before the
// next Open looks at it.
void WriteFile(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

TEST_F(PrefsTest, ThreeTypesSurviveCloseAndOpen) {
    ASSERT_TRUE(Prefs::Open(Dir()));
    EXPECT_EQ(Prefs::DataDir(), Dir());
    EXPECT_TRUE(fs::exists(Db()));
    Prefs::SetInt("level", 42);
    Prefs::SetInt("min", std::numeric_limits<int32_t>::min());
    Prefs::SetFloat("volume", 0.1f);
    Prefs::SetFloat("huge", std::numeric_limits<float>::max());
    Prefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    Prefs::SetString("name", "Quillo");
    Prefs::SetString("blank", "");
    // The explicit length of 4 matters: built from the literal alone, the string would stop at the
    // zero byte and hold just "a".
    Prefs::SetString("bytes", std::string("a\0b\xff", 4));
    Prefs::SetInt("retyped", 1);
    Prefs::SetString("retyped", "now text");

    Reopen();
    EXPECT_EQ(Prefs::GetInt("level"), 42);
    EXPECT_EQ(Prefs::GetInt("min"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(Prefs::GetFloat("volume"), 0.1f);  // exact: a float widened to double and back
    EXPECT_EQ(Prefs::GetFloat("huge"), std::numeric_limits<float>::max());
    // NaN is unequal to itself, so only isnan can check it. The default of 1 makes a lost value
    // fail here instead of passing by accident.
    EXPECT_TRUE(std::isnan(Prefs::GetFloat("nan", 1.f)));
    EXPECT_EQ(Prefs::GetString("name"), "Quillo");
    EXPECT_TRUE(Prefs::HasKey("blank"));
    // The default "x" tells a stored empty string apart from a key that is missing.
    EXPECT_EQ(Prefs::GetString("blank", "x"), "");
    EXPECT_EQ(Prefs::GetString("bytes"), std::string("a\0b\xff", 4));
    EXPECT_EQ(Prefs::GetString("retyped"), "now text");
    // The second write changed the type of the key, so the integer stored first must be gone and
    // the default comes back.
    EXPECT_EQ(Prefs::GetInt("retyped", -1), -1);

    auto all = Prefs::All();
    // Ten writes went to nine keys, because "retyped" was written twice and counts once.
    ASSERT_EQ(all.size(), 9u);
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end(), [](auto& a, auto& b) { return a.key < b.key; }));
    EXPECT_EQ(all[0].key, "blank");
    EXPECT_EQ(all[0].type, Prefs::Type::String);
}

TEST_F(PrefsTest, MissingKeyReadsDefaultAndCreatesNothing) {
    ASSERT_TRUE(Prefs::Open(Dir()));
    Prefs::SetInt("present", 1);
    const auto before = Prefs::All();
    EXPECT_EQ(Prefs::GetInt("missing", 7), 7);
    EXPECT_EQ(Prefs::GetFloat("missing", 2.5f), 2.5f);
    EXPECT_EQ(Prefs::GetString("missing", "dflt"), "dflt");
    EXPECT_FALSE(Prefs::HasKey("missing"));
    EXPECT_EQ(Prefs::All().size(), before.size());
    Reopen();
    EXPECT_FALSE(Prefs::HasKey("missing"));
    ASSERT_EQ(Prefs::All().size(), 1u);
    EXPECT_EQ(Prefs::All()[0].key, "present");
}

// Runs without Open, so the rule that a value is readable only as the type it was written with is
// checked on the in-memory store.
TEST_F(PrefsTest, TypeMismatchReadsDefault) {
    Prefs::SetInt("i", 5);
    Prefs::SetFloat("f", 1.5f);
    Prefs::SetString("s", "7");
    struct Case {
        const char* key;
        bool asInt, asFloat, asString;
    };
    for (const Case& c :
         {Case{"i", true, false, false}, Case{"f", false, true, false}, Case{"s", false, false, true}}) {
        SCOPED_TRACE(c.key);
        // Each default is a value that was never stored, so getting something else back means the
        // read succeeded. The string "7" read as an integer gives -9: text is not converted to a
        // number.
        EXPECT_EQ(Prefs::GetInt(c.key, -9) != -9, c.asInt);
        EXPECT_EQ(Prefs::GetFloat(c.key, -9.f) != -9.f, c.asFloat);
        EXPECT_EQ(Prefs::GetString(c.key, "-9") != "-9", c.asString);
        EXPECT_TRUE(Prefs::HasKey(c.key));
    }
    EXPECT_EQ(Prefs::All().size(), 3u);
}

TEST_F(PrefsTest, WorksInMemoryBeforeOpen) {
    EXPECT_EQ(Prefs::DataDir(), "");
    Prefs::SetInt("a", 3);
    EXPECT_EQ(Prefs::GetInt("a"), 3);
    Prefs::DeleteKey("a");
    EXPECT_FALSE(Prefs::HasKey("a"));
    Prefs::Save();  // nothing to save, must not fail
    // Without Open nothing may touch the disk, not even to create the folder.
    EXPECT_FALSE(fs::exists(dir_));
}

TEST_F(PrefsTest, DeletesPersist) {
    ASSERT_TRUE(Prefs::Open(Dir()));
    Prefs::SetInt("a", 1);
    Prefs::SetFloat("b", 2.f);
    Prefs::SetString("c", "3");
    Prefs::DeleteKey("b");
    // Deleting a key that was never stored must do no harm to the others.
    Prefs::DeleteKey("never-there");
    Reopen();
    EXPECT_TRUE(Prefs::HasKey("a"));
    EXPECT_FALSE(Prefs::HasKey("b"));
    EXPECT_EQ(Prefs::GetString("c"), "3");

    Prefs::DeleteAll();
    EXPECT_TRUE(Prefs::All().empty());
    Prefs::SetInt("after", 9);  // the store still writes after a wipe
    Reopen();
    ASSERT_EQ(Prefs::All().size(), 1u);
    EXPECT_EQ(Prefs::GetInt("after"), 9);
}

// Keys and values full of quotes, placeholders and statement ends must come back byte for byte,
// and the table must still be there afterwards.
TEST_F(PrefsTest, KeysAndValuesWithSqlTextAreStoredLiterally) {
    const std::vector<std::string> keys = {
        "it's",
        "say \"hi\"",
        "'; DROP TABLE prefs; --",
        "x') ON CONFLICT DO NOTHING; --",
        "%_*?",
        "",
        "snow \xe2\x9d\x84",
        std::string("nul\0inside", 10),
        "?1",
        "@key",
        "semi;colon",
    };
    ASSERT_TRUE(Prefs::Open(Dir()));
    // Every key stores the text of the next one, and the last of the 11 wraps around to the first.
    // Each awkward text is thus tested both as a key and as a value, and a mix-up between keys
    // shows up as a wrong value.
    for (size_t i = 0; i < keys.size(); ++i) Prefs::SetString(keys[i], keys[(i + 1) % keys.size()]);
    Reopen();
    ASSERT_EQ(Prefs::All().size(), keys.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Prefs::GetString(keys[i], "missing"), keys[(i + 1) % keys.size()]);
    }
    Prefs::DeleteKey("'; DROP TABLE prefs; --");
    Reopen();
    EXPECT_EQ(Prefs::All().size(), keys.size() - 1);
    EXPECT_FALSE(Prefs::HasKey("'; DROP TABLE prefs; --"));
}

// After Save the main file alone (no write-ahead log) holds every value.
TEST_F(PrefsTest, SaveMovesEverythingIntoTheMainFile) {
    ASSERT_TRUE(Prefs::Open(Dir()));
    for (int i = 0; i < 50; ++i) Prefs::SetInt("k" + std::to_string(i), i);
    Prefs::Save();
    // The copy is taken while the store is still open. Closing may fold the log into the main file
    // as well, and the test would then no longer show that Save did it.
    fs::path copy = dir_ / "copy";
    fs::create_directories(copy);
    fs::copy_file(Db(), copy / "prefs.db");  // only the main file, as a power cut might leave it
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(copy.string()));
    EXPECT_EQ(Prefs::All().size(), 50u);
    EXPECT_EQ(Prefs::GetInt("k49"), 49);
}

// The child writes keys and sends each number through a pipe once the write has returned. The
// parent kills it midway and expects every number it received to be readable from the file.
TEST_F(PrefsTest, KilledWriterLosesNothingReported) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        qe::SetLogEcho(false);
        // The child leaves through _exit everywhere, so it does not run the exit handlers and
        // stream flushes it inherited from the test runner. The differing codes tell which step
        // failed.
        if (!Prefs::Open(Dir())) _exit(2);
        for (int32_t i = 1; i < 10'000'000; ++i) {
            std::string key = "k" + std::to_string(i);
            switch (i % 3) {
                case 0:
                    Prefs::SetInt(key, i);
                    break;
                case 1:
                    Prefs::SetFloat(key, float(i) + 0.5f);
                    break;
                default:
                    Prefs::SetString(key, "v" + std::to_string(i));
                    break;
            }
            // Sent only after the Set call has returned, so a number in the pipe stands for a
            // write the store has already accepted.
            if (write(fds[1], &i, sizeof i) != sizeof i) _exit(3);
        }
        _exit(0);
    }
    // The parent must drop its copy of the write end, or the reading loop after the kill would
    // never see the end of the pipe and would hang.
    close(fds[1]);
    int32_t reported = 0, n = 0;
    while (reported < 300 && read(fds[0], &n, sizeof n) == sizeof n) reported = n;
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    while (read(fds[0], &n, sizeof n) == sizeof n) reported = n;  // counts sent before it died
    close(fds[0]);
    // The child's loop runs to ten million, so after some 300 reports it should still be writing
    // when the signal arrives.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended on its own before the kill";
    ASSERT_GE(reported, 300);

    ASSERT_TRUE(Prefs::Open(Dir()));
    EXPECT_TRUE(CorruptFiles().empty());
    // Repeats the writer's choice of type by remainder: 300 is read as an integer, 301 as the
    // float 301.5 and 302 as the string "v302". Later keys may exist too, since the child can die
    // between a write and its report.
    for (int32_t i = 1; i <= reported; ++i) {
        std::string key = "k" + std::to_string(i);
        switch (i % 3) {
            case 0:
                ASSERT_EQ(Prefs::GetInt(key, -1), i) << key;
                break;
            case 1:
                ASSERT_EQ(Prefs::GetFloat(key, -1.f), float(i) + 0.5f) << key;
                break;
            default:
                ASSERT_EQ(Prefs::GetString(key), "v" + std::to_string(i)) << key;
                break;
        }
    }
}

// A kill between two writes of one group leaves neither; a finished group keeps both.
TEST_F(PrefsTest, AGroupOfWritesIsOnDiskWholeOrNotAtAll) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        qe::SetLogEcho(false);
        if (!Prefs::Open(Dir())) _exit(2);
        {
            // The group ends with this inner block, so both of its writes are finished before the
            // group that gets cut off begins.
            Prefs::Group done;
            Prefs::SetInt("won", 1);
            Prefs::SetInt("level", 6);
        }
        Prefs::Group cut;
        Prefs::SetInt("won2", 1);
        if (Prefs::GetInt("won2") != 1) _exit(4);  // reads see the group's writes at once
        // The byte tells the parent that "won2" is written and its group still open. Killing
        // earlier could pass without having tested an open group.
        char c = 1;
        if (write(fds[1], &c, 1) != 1) _exit(3);
        pause();  // killed here, before "level" moves on
        Prefs::SetInt("level", 7);
        _exit(0);
    }
    close(fds[1]);
    char c = 0;
    // Blocks until the child has reached the middle of its second group. If the child gives up
    // early, read returns 0 and the check fails instead of hanging.
    ASSERT_EQ(read(fds[0], &c, 1), 1);
    close(fds[0]);
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    ASSERT_TRUE(Prefs::Open(Dir()));
    EXPECT_EQ(Prefs::GetInt("won", -1), 1);
    EXPECT_EQ(Prefs::GetInt("level", -1), 6);
    EXPECT_FALSE(Prefs::HasKey("won2"));
}

// The inner group ends while the outer one is still open, and a Save falls between the writes. All
// three values must still be there after the outer group ends and the store is reopened.
TEST_F(PrefsTest, NestedGroupsCommitWithTheOutermost) {
    ASSERT_TRUE(Prefs::Open(Dir()));
    {
        Prefs::Group outer;
        Prefs::SetInt("a", 1);
        {
            Prefs::Group inner;
            Prefs::SetString("b", "two");
        }
        Prefs::Save();  // refused inside a group, not an error
        Prefs::SetFloat("c", 3.5f);
    }
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(Dir()));
    EXPECT_EQ(Prefs::GetInt("a"), 1);
    EXPECT_EQ(Prefs::GetString("b"), "two");
    EXPECT_EQ(Prefs::GetFloat("c"), 3.5f);
}

// One way to break a store file. The name labels the test case, and apply changes the file in
// place while the store is closed.
struct Damage {
    const char* name;
    void (*apply)(const fs::path& db);
};

const Damage kDamages[] = {
    {"garbage", [](const fs::path& db) { WriteFile(db, std::string(8192, '\x5a') + "not a database"); }},
    {"truncated", [](const fs::path& db) { fs::resize_file(db, fs::file_size(db) / 2); }},
    {"header_zeroed",
     [](const fs::path& db) {
         // Opening for both reading and writing keeps the existing content, so only the first 100
         // bytes, the SQLite header, are wiped and the pages behind them stay.
         std::fstream f(db, std::ios::binary | std::ios::in | std::ios::out);
         f.write(std::string(100, '\0').data(), 100);
     }},
    // Reads fine, but the header claims pages no table uses: only the integrity check notices.
    {"orphan_pages",
     [](const fs::path& db) {
         std::fstream f(db, std::ios::binary | std::ios::in | std::ios::out);
         unsigned char h[32];
         f.read(reinterpret_cast<char*>(h), 32);
         // SQLite stores header numbers with the high byte first. A page size of 4096 is the bytes
         // 16 and 0, and 16 shifted left by 8 gives 4096 again.
         const size_t pageSize = size_t(h[16]) << 8 | h[17];
         // Bytes 28 to 31 hold the page count, and the header is made to claim three more: 20
         // pages become 23.
         uint32_t pages = (uint32_t(h[28]) << 24 | uint32_t(h[29]) << 16 | uint32_t(h[30]) << 8 | h[31]) + 3;
         // Writes the count back high byte first, with shifts of 24, 16, 8 and 0.
         for (int i = 0; i < 4; ++i) h[28 + i] = (unsigned char)(pages >> (24 - 8 * i));
         // A file stream needs a seek between reading and writing, besides having to return to the
         // count's position.
         f.seekp(28);
         f.write(reinterpret_cast<char*>(h + 28), 4);
         f.seekp(0, std::ios::end);
         // The file has to grow by the same three pages, 12288 bytes at a page size of 4096, so
         // that its length agrees with the header and it does not look cut off.
         f.write(std::string(3 * pageSize, '\0').data(), std::streamsize(3 * pageSize));
     }},
};
// GoogleTest finds this by argument lookup and prints the case name in failures instead of the raw
// bytes of the struct.
void PrintTo(const Damage& d, std::ostream* os) {
    *os << d.name;
}

class PrefsDamageTest : public PrefsTest, public ::testing::WithParamInterface<Damage> {};

// Fills enough pages that cutting the file in half loses real data.
void WriteMany(int count, int salt) {
    // 200 keys come to about 40,000 bytes of values. The salt shifts the letters, so two fills can
    // be told apart: key0 is all 'a' with salt 0 and all 'h' with salt 7.
    for (int i = 0; i < count; ++i)
        Prefs::SetString("key" + std::to_string(i), std::string(200, char('a' + (i + salt) % 26)));
}

TEST_P(PrefsDamageTest, DamagedStoreFallsBackToTheLastGoodCopy) {
    ASSERT_TRUE(Prefs::Open(Dir()));
    WriteMany(200, 0);
    Prefs::SetInt("coins", 120);
    Reopen();  // a clean start: the backup now holds these values
    ASSERT_TRUE(fs::exists(dir_ / "prefs.db.bak"));
    Prefs::SetInt("coins", 999);  // after the backup: lost with the damaged file
    Prefs::Close();

    GetParam().apply(Db());
    qe::ClearLog();
    ASSERT_TRUE(Prefs::Open(Dir()));
    EXPECT_EQ(Prefs::GetInt("coins"), 120);
    // The 200 filled keys plus "coins".
    EXPECT_EQ(Prefs::All().size(), 201u);
    // 199 modulo 26 is 17, so the last key must hold 200 times the letter 'r'.
    EXPECT_EQ(Prefs::GetString("key199"), std::string(200, char('a' + 199 % 26)));
    EXPECT_EQ(CorruptFiles().size(), 1u);
    EXPECT_TRUE(LoggedError("prefs.db is damaged"));

    Prefs::SetInt("coins", 5);  // the restored store keeps working
    Reopen();
    EXPECT_EQ(Prefs::GetInt("coins"), 5);
    // Still one: the second start found the restored store in order and set nothing aside.
    EXPECT_EQ(CorruptFiles().size(), 1u);
}

TEST_P(PrefsDamageTest, DamagedStoreWithoutBackupStartsEmpty) {
    ASSERT_TRUE(Prefs::Open(Dir()));
    WriteMany(200, 3);
    Prefs::Close();
    // With no backup to go back to, an empty store that still accepts writes is the expected
    // outcome. The remove call just returns false if no such file is there.
    fs::remove(dir_ / "prefs.db.bak");

    GetParam().apply(Db());
    ASSERT_TRUE(Prefs::Open(Dir()));
    EXPECT_TRUE(Prefs::All().empty());
    EXPECT_EQ(CorruptFiles().size(), 1u);
    EXPECT_TRUE(LoggedError("no good copy"));
    Prefs::SetString("fresh", "yes");
    Reopen();
    EXPECT_EQ(Prefs::GetString("fresh"), "yes");
}

// The parameter's name becomes the end of the test name, so it must be unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Damages, PrefsDamageTest, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

// A crash leaves a write-ahead log beside the file. It belongs to the damaged
// file: nothing of it may be replayed onto the restored copy.
TEST_F(PrefsTest, CrashLogOfADamagedStoreIsNotReplayedOntoTheBackup) {
    ASSERT_TRUE(Prefs::Open(Dir()));
    WriteMany(200, 0);
    Prefs::SetInt("coins", 120);
    Reopen();
    // Closed before the fork because an SQLite connection must not be carried into a child
    // process. The child opens its own.
    Prefs::Close();
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        qe::SetLogEcho(false);
        if (!Prefs::Open(Dir())) _exit(2);
        // Salt 7 gives every key a different letter than the backup has, so a single replayed page
        // of the log would show in the values.
        WriteMany(200, 7);
        Prefs::SetInt("coins", 999);
        _exit(0);  // dies without closing: the log stays
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(fs::exists(dir_ / "prefs.db-wal"));

    // Only the main file is overwritten. The child's log stays beside it, which is the situation
    // under test.
    WriteFile(Db(), std::string(8192, '\x5a'));
    ASSERT_TRUE(Prefs::Open(Dir()));
    EXPECT_EQ(Prefs::GetInt("coins"), 120);
    EXPECT_EQ(Prefs::GetString("key0"), std::string(200, 'a'));
    EXPECT_FALSE(CorruptFiles().empty());
    Reopen();
    EXPECT_EQ(Prefs::GetInt("coins"), 120);
}

// With both files unreadable the store must start empty, say why, and still save what is written
// from then on.
TEST_F(PrefsTest, DamagedBackupTooStartsEmpty) {
    ASSERT_TRUE(Prefs::Open(Dir()));
    Prefs::SetInt("a", 1);
    Prefs::Close();
    WriteFile(Db(), "garbage");
    WriteFile(dir_ / "prefs.db.bak", "more garbage");
    ASSERT_TRUE(Prefs::Open(Dir()));
    EXPECT_TRUE(Prefs::All().empty());
    EXPECT_TRUE(LoggedError("prefs.db.bak is unusable"));
    Prefs::SetInt("b", 2);
    Reopen();
    EXPECT_EQ(Prefs::GetInt("b"), 2);
}

// A store that is not ours (a table with other columns) counts as damaged, not as a crash.
TEST_F(PrefsTest, ForeignSchemaIsSetAside) {
    // SQLite creates a missing file but not a missing folder, and no Open has made the folder yet.
    fs::create_directories(dir_);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(Db().string().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE prefs(a, b)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    ASSERT_TRUE(Prefs::Open(Dir()));
    EXPECT_EQ(CorruptFiles().size(), 1u);
    Prefs::SetInt("x", 1);
    Reopen();
    EXPECT_EQ(Prefs::GetInt("x"), 1);
}

// A store file that opens as a valid but empty database beside a backup that
// holds data is damage: the backup comes back and is never overwritten.
struct EmptyStore {
    // Same shape as Damage, but each result is something SQLite opens without complaint, so only
    // the comparison with the backup can give it away.
    const char* name;
    void (*apply)(const fs::path& db);
};
const EmptyStore kEmptyStores[] = {
    {"zero_length", [](const fs::path& db) { WriteFile(db, ""); }},
    {"schema_less",
     [](const fs::path& db) {
         fs::remove(db);
         sqlite3* h = nullptr;
         sqlite3_open(db.string().c_str(), &h);
         sqlite3_exec(h, "CREATE TABLE other(x)", nullptr, nullptr, nullptr);
         sqlite3_close(h);
     }},
    {"no_rows",
     [](const fs::path& db) {
         sqlite3* h = nullptr;
         sqlite3_open(db.string().c_str(), &h);
         sqlite3_exec(h, "DELETE FROM prefs", nullptr, nullptr, nullptr);
         sqlite3_close(h);
     }},
};
void PrintTo(const EmptyStore& d, std::ostream* os) {
    *os << d.name;
}
class PrefsEmptyStoreTest : public PrefsTest, public ::testing::WithParamInterface<EmptyStore> {};

TEST_P(PrefsEmptyStoreTest, EmptyStoreBesideAGoodBackupIsRestored) {
    ASSERT_TRUE(Prefs::Open(Dir()));
    Prefs::SetInt("Level", 7);
    Prefs::SetInt("Coin", 450);
    Reopen();  // a clean start: the backup holds both
    Prefs::Close();
    // Removes any side files, so that the main file alone decides what the next Open sees.
    for (const char* sfx : {"-wal", "-shm"}) fs::remove(WithSuffixForTest(Db(), sfx));
    GetParam().apply(Db());
    qe::ClearLog();
    ASSERT_TRUE(Prefs::Open(Dir()));
    EXPECT_EQ(Prefs::GetInt("Level"), 7);
    EXPECT_EQ(Prefs::GetInt("Coin"), 450);
    EXPECT_TRUE(LoggedError("prefs.db is damaged"));
    EXPECT_EQ(CorruptFiles().size(), 1u);
    Reopen();  // and the restored store backs itself up again
    Prefs::Close();
    // Taking the main file away leaves the backup as the only source, so the read below shows what
    // the backup holds.
    fs::remove(Db());
    ASSERT_TRUE(Prefs::Open(Dir()));
    EXPECT_EQ(Prefs::GetInt("Level"), 7);
}
INSTANTIATE_TEST_SUITE_P(Empties, PrefsEmptyStoreTest, ::testing::ValuesIn(kEmptyStores),
                         [](const auto& info) { return std::string(info.param.name); });

// The reasons a store may hold less than its backup, and what the next start keeps.
TEST_F(PrefsTest, AnEmptierStoreNeverReplacesItsBackupWithoutAReason) {
    struct Case {
        const char* name;
        void (*change)();
        int levelAfterLosingTheStore;  // what the backup gives back
    };
    const Case cases[] = {
        {"a key lost", [] { Prefs::DeleteKey("Coin"); }, 7},
        {"a wipe asked for", [] { Prefs::DeleteAll(); }, -1},
    };
    // Each case starts from an empty folder, so the backup of one cannot answer for the next.
    for (const Case& c : cases) {
        Prefs::Close();
        fs::remove_all(dir_);
        ASSERT_TRUE(Prefs::Open(Dir()));
        Prefs::SetInt("Level", 7);
        Prefs::SetInt("Coin", 450);
        Reopen();
        c.change();
        Reopen();  // the start after the change decides about the backup
        Prefs::Close();
        // Again the backup alone must answer. After the loss of one key Level still reads 7, but
        // after a requested wipe it reads -1, because the wipe has to reach the backup too.
        fs::remove(Db());
        ASSERT_TRUE(Prefs::Open(Dir()));
        EXPECT_EQ(Prefs::GetInt("Level", -1), c.levelAfterLosingTheStore) << c.name;
    }
}

// A folder the game may not write to keeps the progress and says so once.
TEST_F(PrefsTest, ReadOnlyFolderKeepsProgressAndSavesNothing) {
    ASSERT_TRUE(Prefs::Open(Dir()));
    Prefs::SetInt("Level", 12);
    Prefs::Close();
    // The folder loses its write permission as well as the file, since SQLite creates its log
    // files beside the database.
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(Db(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // The child may give up root for good, which the test process itself could not undo.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        qe::SetLogEcho(false);
        if (geteuid() == 0 && setuid(65534) != 0) _exit(9);  // root writes anywhere: be a plain user
        if (!Prefs::Open(Dir())) _exit(2);
        if (Prefs::GetInt("Level") != 12) _exit(3);
        Prefs::SetInt("Level", 13);  // kept in memory for this run
        {
            Prefs::Group g;
            Prefs::SetInt("Coin", 5);
        }
        if (Prefs::GetInt("Level") != 13) _exit(4);
        Prefs::Close();
        int said = 0;
        // Each matching line adds 1. Two refused writes, one plain and one in a group, must still
        // give a single message.
        for (const auto& l : qe::LogLines()) said += l.text.find("read-only") != std::string::npos;
        _exit(said == 1 ? 0 : 5);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Write access returns before the checks that follow, because TearDown could not empty a
    // read-only folder.
    fs::permissions(dir_, fs::perms::owner_all);
    fs::permissions(Db(), fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(CorruptFiles().empty());
    ASSERT_TRUE(Prefs::Open(Dir()));
    EXPECT_EQ(Prefs::GetInt("Level"), 12);
}

// A full disk: every change the player cares about that cannot be made
// durable is reported, not just the first failing write.
TEST_F(PrefsTest, FullDiskReportsEveryLostChange) {
    ASSERT_TRUE(Prefs::Open(Dir()));
    Prefs::SetInt("Level", 1);
    Prefs::Save();
    Prefs::Close();
    // The file size limit and the ignored signal stay with the child, so the parent can open the
    // store normally afterwards.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        qe::SetLogEcho(false);
        if (!Prefs::Open(Dir())) _exit(2);
        // Going over the limit raises this signal, which ends the process by default. Ignored, the
        // write fails with an error instead, much as on a full disk.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit lim{64 * 1024, 64 * 1024};
        if (setrlimit(RLIMIT_FSIZE, &lim) != 0) _exit(3);
        // Each string is 204,800 bytes against a limit of 65,536, so none of the three groups can
        // fit. Level goes through 2, 3 and 4 in memory.
        for (int i = 0; i < 3; ++i) {
            Prefs::Group win;
            Prefs::SetString("Win_Lv_" + std::to_string(i), std::string(200 * 1024, 'x'));
            Prefs::SetInt("Level", i + 2);
        }
        if (Prefs::GetInt("Level") != 4) _exit(4);  // the game plays on from memory
        int said = 0;
        for (const auto& l : qe::LogLines()) said += l.text.find("could not be saved") != std::string::npos;
        // Adding 10 keeps the message count readable in the exit code and apart from the other
        // codes: two messages instead of three give 12.
        _exit(said == 3 ? 0 : 10 + said);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    ASSERT_TRUE(Prefs::Open(Dir()));
    EXPECT_EQ(Prefs::GetInt("Level"), 1) << "nothing half-written";
    EXPECT_FALSE(Prefs::HasKey("Win_Lv_0"));
}

TEST_F(PrefsTest, UnreachableFolderFallsBackToMemory) {
    fs::create_directories(dir_);
    WriteFile(dir_ / "file", "x");
    // A folder cannot be created below a regular file, so this path fails for any user, root
    // included.
    EXPECT_FALSE(Prefs::Open((dir_ / "file" / "sub").string()));
    EXPECT_TRUE(LoggedError("in memory only"));
    EXPECT_EQ(Prefs::DataDir(), "");
    Prefs::SetInt("a", 4);
    EXPECT_EQ(Prefs::GetInt("a"), 4);
}

TEST_F(PrefsTest, DefaultDataDirIsThePerUserFolderWithoutTrailingSlash) {
    // SDL follows XDG_DATA_HOME; point it here so the test leaves the home folder alone.
    const char* old = getenv("XDG_DATA_HOME");
    // The text is copied because the pointer from getenv may no longer be valid once setenv has
    // changed the variable.
    std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", Dir().c_str(), 1);
    std::string dir = Prefs::DefaultDataDir();
    if (old)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(dir, (dir_ / "QuilloStudio" / "Quillo").string());
    EXPECT_TRUE(fs::is_directory(dir));
}

}  // namespace
