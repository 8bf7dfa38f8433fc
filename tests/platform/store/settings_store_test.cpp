/*
 * Checks that settings written through PlayerPrefs or directly to a SettingsStore reach a SQLite
 * file, keep their type and come back when the store is reopened. Most tests open a store on a
 * temporary directory, write, let the store go out of scope, then open the same directory again,
 * which stands in for restarting the game. A SettingsStore::Scope is set up before the static
 * PlayerPrefs calls, since these name no store themselves. Later tests put a damaged, foreign or
 * locked database in place first, then check what the open reports, which files remain and whether
 * saving still works.
 */
#include "platform/store/settings_store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/trace.h"
#include "platform/store/player_prefs.h"
#include "tests/platform/store/store_test_support.h"

namespace jv {
namespace {

using test::DirectoryNames;
using test::Query;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// Flattens a store into one string of "key=type:value;" items, so a single comparison catches
// missing, extra and wrongly typed entries alike. Items follow the order of Entries(), and the
// expected strings in the tests list keys alphabetically.
std::string Listing(const SettingsStore& store) {
    std::string out;
    for (auto& [key, value] : store.Entries())
        out += key + "=" + TypeName(TypeOf(value)) + ":" + FormatStoredValue(value) + ";";
    return out;
}

// Opens share one directory within a test, so a second Open() finds what the first left on disk.
// The caller owns the returned store and must destroy it before a reopen can count as a restart.
struct SettingsStoreTest : ::testing::Test {
    std::unique_ptr<SettingsStore> Open(std::ostream& notices) { return SettingsStore::OpenDirectory(dir.path, notices); }
    std::unique_ptr<SettingsStore> Open() { return Open(quiet); }
    std::string DatabaseFile() const { return dir / "settings.db"; }

    TempDir dir;
    // Collects the notices of stores opened without a stream of their own; it is never cleared, so
    // an empty string means no such open has complained so far.
    std::ostringstream quiet;
};

TEST_F(SettingsStoreTest, ValuesAreCommittedAtOnceAndSurviveARestart) {
    {
        SettingsStore::Scope scope(Open());
        PlayerPrefs::SetInt("PlayerNumers", 3);
        PlayerPrefs::SetFloat("Volume", 0.75f);
        PlayerPrefs::SetString("Name", "小红");
        PlayerPrefs::SetString("Empty", "");
        PlayerPrefs::SetInt("Changes", 1);
        PlayerPrefs::SetString("Changes", "now text");  // a key takes its latest type
        PlayerPrefs::SetInt("Gone", 9);
        PlayerPrefs::DeleteKey("Gone");

        // Another connection already sees the write while the game runs:
        // nothing waits for Save() or for the store to close.
        EXPECT_EQ(Query(DatabaseFile(), "SELECT value FROM prefs WHERE key = 'PlayerNumers'"), "3");
        EXPECT_EQ(Query(DatabaseFile(), "PRAGMA journal_mode"), "wal");
        // Comes after the two queries on purpose: had it run earlier, they could not show that the
        // writes are committed without it.
        PlayerPrefs::Save();
    }
    EXPECT_EQ(quiet.str(), "");
    SettingsStore::Scope scope(Open());
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerNumers"), 3);
    EXPECT_EQ(PlayerPrefs::GetFloat("Volume"), 0.75f);
    EXPECT_EQ(PlayerPrefs::GetString("Name"), "小红");
    EXPECT_TRUE(PlayerPrefs::HasKey("Empty"));
    // The key was last written as a string, so the integer read falls back to -1 instead of
    // finding the earlier 1.
    EXPECT_EQ(PlayerPrefs::GetInt("Changes", -1), -1);
    EXPECT_FALSE(PlayerPrefs::HasKey("Gone"));
    EXPECT_EQ(Listing(scope.store()),
              "Changes=string:now text;Empty=string:;Name=string:小红;PlayerNumers=int:3;Volume=float:0.75;");
    EXPECT_TRUE(scope.store().persistent());
}

TEST_F(SettingsStoreTest, AKeyReadAsAnotherTypeReadsAsAbsent) {
    SettingsStore::Scope scope;  // in memory: same rules, no disk
    PlayerPrefs::SetInt("i", 5);
    PlayerPrefs::SetFloat("f", 0.5f);
    PlayerPrefs::SetString("s", "7");
    struct Read {
        std::string key;
        int asInt;
        float asFloat;
        std::string asString;
    };
    // Each row gives the results of the three typed reads, where -1, -1.0f and "d" are the
    // fallbacks. Nothing is converted: the float 0.5 read as an int gives -1, not 0, and the
    // string "7" is not parsed into 7. HasKey ignores the type.
    for (const Read& r : {Read{"i", 5, -1.0f, "d"}, Read{"f", -1, 0.5f, "d"}, Read{"s", -1, -1.0f, "7"},
                          Read{"absent", -1, -1.0f, "d"}}) {
        SCOPED_TRACE(r.key);
        EXPECT_EQ(PlayerPrefs::GetInt(r.key, -1), r.asInt);
        EXPECT_EQ(PlayerPrefs::GetFloat(r.key, -1.0f), r.asFloat);
        EXPECT_EQ(PlayerPrefs::GetString(r.key, "d"), r.asString);
        EXPECT_EQ(PlayerPrefs::HasKey(r.key), r.key != "absent");
    }
    EXPECT_EQ(PlayerPrefs::GetInt("absent"), 0);
    EXPECT_EQ(PlayerPrefs::GetFloat("absent"), 0.0f);
    EXPECT_EQ(PlayerPrefs::GetString("absent"), "");
}

TEST_F(SettingsStoreTest, DeletesReachTheDatabase) {
    {
        SettingsStore::Scope scope(Open());
        for (const char* key : {"a", "b", "c"}) PlayerPrefs::SetInt(key, 1);
        PlayerPrefs::DeleteKey("b");
        EXPECT_FALSE(PlayerPrefs::HasKey("b"));
        EXPECT_EQ(PlayerPrefs::GetInt("b", 4), 4);
    }
    {
        // Reopening shows that the single delete reached the file and not just memory; the last
        // open below does the same for DeleteAll and the write after it.
        SettingsStore::Scope scope(Open());
        EXPECT_EQ(Listing(scope.store()), "a=int:1;c=int:1;");
        PlayerPrefs::DeleteAll();
        EXPECT_FALSE(PlayerPrefs::HasKey("a"));
        PlayerPrefs::SetInt("after", 2);  // the store still works after clearing
    }
    SettingsStore::Scope scope(Open());
    EXPECT_EQ(Listing(scope.store()), "after=int:2;");
}

TEST_F(SettingsStoreTest, RepeatedAndSignedZeroWritesAreNotLost) {
    // Unchanged writes skip the database; -0.0 equals 0.0 but is another value.
    {
        SettingsStore::Scope scope(Open());
        PlayerPrefs::SetFloat("z", 0.0f);
        PlayerPrefs::SetFloat("z", -0.0f);
        PlayerPrefs::SetInt("n", 1);
        PlayerPrefs::SetInt("n", 1);
    }
    SettingsStore::Scope scope(Open());
    // The sign bit is tested because -0.0f == 0.0f would pass even if the second write had been
    // skipped. The fallback 1.0f is positive, so a lost key fails as well.
    EXPECT_TRUE(std::signbit(PlayerPrefs::GetFloat("z", 1.0f)));
    EXPECT_EQ(PlayerPrefs::GetInt("n"), 1);
}

// Turns a trace event into "event key type value", stopping after the key when there is no value,
// as with deletes. The 0.1 case is exact: 0.1f simply widened to double is about 0.10000000149,
// which would print as "0.100000" and fail the comparison, so the traced number must be the double
// nearest to 0.1.
std::string Render(const TraceEvent& e) {
    std::string out = e.event + " " + e.Text("key");
    if (auto* v = e.Field("value")) {
        if (auto* i = std::get_if<std::int64_t>(v)) out += " int " + std::to_string(*i);
        else if (auto* d = std::get_if<double>(v)) out += " double " + std::string(*d == 0.1 ? "0.1" : std::to_string(*d));
        else if (auto* s = std::get_if<std::string>(v)) out += " string " + *s;
        else out += " ?";
    }
    return out;
}

// Reads leave no event, while deleting a key that does not exist does. DeleteAll reports one
// delete per remaining key, here a and c, because b has already gone.
TEST_F(SettingsStoreTest, EveryWriteAndDeleteIsTraced) {
    SettingsStore::Scope scope;
    RecordingTrace trace;
    PlayerPrefs::SetInt("a", 5);
    PlayerPrefs::SetInt("a", 5);  // a repeated write is still a write
    PlayerPrefs::SetFloat("b", 0.1f);
    PlayerPrefs::SetString("c", "x");
    PlayerPrefs::GetInt("a");
    PlayerPrefs::HasKey("c");
    PlayerPrefs::DeleteKey("b");
    PlayerPrefs::DeleteKey("never");
    PlayerPrefs::DeleteAll();
    PlayerPrefs::DeleteAll();  // nothing left: nothing to report
    std::vector<std::string> seen;
    for (auto& e : trace.events) seen.push_back(Render(e));
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "pref a int 5",
                        "pref a int 5",
                        "pref b double 0.1",
                        "pref c string x",
                        "pref-delete b",
                        "pref-delete never",
                        "pref-delete a",
                        "pref-delete c",
                    }));
}

// A database we cannot read is set aside whole and the game starts on defaults.
TEST_F(SettingsStoreTest, UnreadableDatabaseIsMovedAsideAndDefaultsUsed) {
    struct Case {
        std::string name;
        std::function<void(const std::string& file)> make;
    };
    const std::vector<Case> cases = {
        {"garbage",
         [](const std::string& file) {
             // About 5,600 bytes of text, well past the 100-byte SQLite header, so the file is
             // rejected for its content and not for being short. The log beside it must move along
             // with it.
             std::string junk;
             for (int i = 0; i < 300; ++i) junk += "not a database " + std::to_string(i) + "\n";
             WriteFile(file, junk);
             WriteFile(file + "-wal", "stale log");
         }},
        {"truncated",
         [](const std::string& file) {
             {
                 std::ostringstream quiet;
                 auto store = SettingsStore::OpenDirectory(std::filesystem::path(file).parent_path().string(), quiet);
                 for (int i = 0; i < 200; ++i) store->Set("key" + std::to_string(i), std::string(200, 'v'));
             }
             // The store above is closed by now. Its 200 values of 200 characters need at least
             // 40,000 bytes, so a cut at 12,388 loses most of them and, with 4096-byte pages, ends
             // 100 bytes into the fourth.
             std::filesystem::resize_file(file, 4096 * 3 + 100);
         }},
        {"foreign table",
         [](const std::string& file) {
             EXPECT_EQ(Query(file, "CREATE TABLE prefs(x INTEGER)"), "error: unable to open database file")
                 << "the helper does not create files";
             // This makes a sound SQLite file whose prefs table has the wrong columns, so it can
             // only be turned down by looking at the table, not by a failed open.
             sqlite3* db = nullptr;
             sqlite3_open(file.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE prefs(x INTEGER); INSERT INTO prefs VALUES(1)", nullptr, nullptr,
                          nullptr);
             sqlite3_close(db);
         }},
        {"directory",
         [](const std::string& file) {
             std::filesystem::create_directory(file);
             WriteFile(file + "/inside", "kept");
         }},
    };
    // Matched against whole names, so a log that was moved aside, ending in "-wal", is not taken
    // for the database itself.
    const std::regex asideName(R"(settings\.db\.corrupt-\d+)");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir here;
        std::string file = here / "settings.db";
        c.make(file);
        // The kind and contents are noted before the open, which renames the file and puts a fresh
        // database under the old name.
        bool isDirectory = std::filesystem::is_directory(file);
        std::string before = isDirectory ? "" : ReadFile(file);
        std::string walBefore = ReadFile(file + "-wal");

        std::ostringstream notices;
        {
            auto store = SettingsStore::OpenDirectory(here.path.string(), notices);
            EXPECT_TRUE(store->persistent());
            EXPECT_EQ(store->size(), 0u);
            // A successful write shows that the replacement database is usable; the value is
            // looked for again after the reopen below.
            EXPECT_TRUE(store->Set("fresh", 1));
        }
        std::string said = notices.str();
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find("corrupt-"), std::string::npos) << said;

        std::string aside;
        for (auto& name : DirectoryNames(here.path))
            if (std::regex_match(name, asideName)) aside = here / name;
        ASSERT_FALSE(aside.empty()) << ::testing::PrintToString(DirectoryNames(here.path));
        EXPECT_NE(said.find(aside), std::string::npos) << "the line says where the old file went";
        if (isDirectory) {
            EXPECT_EQ(ReadFile(aside + "/inside"), "kept");
        } else {
            EXPECT_EQ(ReadFile(aside), before);
            if (!walBefore.empty()) {
                EXPECT_EQ(ReadFile(aside + "-wal"), walBefore);
            }
        }

        std::ostringstream again;
        auto store = SettingsStore::OpenDirectory(here.path.string(), again);
        EXPECT_EQ(again.str(), "") << "the fresh database is healthy";
        EXPECT_EQ(Listing(*store), "fresh=int:1;");
    }
}

TEST_F(SettingsStoreTest, CorruptCopiesNeverOverwriteEachOther) {
    for (int i = 0; i < 2; ++i) {
        WriteFile(DatabaseFile(), "junk " + std::to_string(i) + std::string(600, '#'));
        // The returned store is destroyed at the end of this statement, so the next round writes
        // its junk over a closed database.
        Open();
    }
    std::vector<std::string> kept;
    for (auto& name : DirectoryNames(dir.path))
        if (name.find(".corrupt-") != std::string::npos) kept.push_back(ReadFile(dir / name).substr(0, 6));
    // Directory order need not follow the order of the moves, so the six-character prefixes are
    // sorted before comparing.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"junk 0", "junk 1"}));
}

TEST_F(SettingsStoreTest, BusyDatabaseIsLeftAloneNotMovedAside) {
    // Another process mid-write (the settings command, say) is no corruption.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(DatabaseFile().c_str(), &other), SQLITE_OK);
    // The exclusive transaction stays open with an uncommitted row, which locks out other
    // connections and keeps a rollback journal on disk. That is why "settings.db-journal" is
    // expected in the directory listing below.
    ASSERT_EQ(sqlite3_exec(other,
                           "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
                           "INSERT INTO prefs VALUES('kept', 1);"
                           "BEGIN EXCLUSIVE; INSERT INTO prefs VALUES('pending', 2);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    std::ostringstream notices;
    auto store = Open(notices);
    EXPECT_FALSE(store->persistent());
    const std::string said = notices.str();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(DirectoryNames(dir.path), (std::vector<std::string>{"settings.db", "settings.db-journal"}));
    // Once the lock is released, a new open must find both rows, which shows that the earlier
    // failed open did no harm to the other connection's work.
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(Listing(*Open()), "kept=int:1;pending=int:2;");
}

// With no store installed, Current() still returns a usable one that does not persist. The
// previous store is put back at the end because the current store is shared by the whole process.
TEST(SettingsStoreCurrent, InMemoryUntilOneIsInstalled) {
    auto previous = SettingsStore::SetCurrent(nullptr);
    EXPECT_FALSE(SettingsStore::Current().persistent());
    SettingsStore::SetCurrent(std::move(previous));
}

// SQLite turns a bound NaN into NULL, which could not be read back as a float. Set therefore
// returns false and leaves the old 1.5 both in memory and on disk.
TEST_F(SettingsStoreTest, NaNIsRefusedRatherThanKeptOnlyInMemory) {
    std::ostringstream notices;
    auto store = Open(notices);
    ASSERT_TRUE(store->Set("Ratio", 1.5f));
    EXPECT_FALSE(store->Set("Ratio", std::nanf("")));
    EXPECT_EQ(std::get<float>(*store->Find("Ratio")), 1.5f) << "memory and file agree";
    store.reset();
    // The temporary store lives until the end of the full expression, so the pointer from Find is
    // still valid when it is read.
    EXPECT_EQ(std::get<float>(*Open()->Find("Ratio")), 1.5f);
}

}  // namespace
}  // namespace jv
