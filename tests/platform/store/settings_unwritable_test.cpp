// A settings database the game may read but not change: a read-only file,
// a read-only directory, a full disk. Each case runs in a child process so
// it can drop root (root writes through file modes) and cap its file size.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

#include "platform/store/settings_store.h"
#include "tests/platform/store/store_test_support.h"

namespace jv {
namespace {

using test::TempDir;

namespace fs = std::filesystem;

// Runs `body` in a child as an unprivileged user; its return text comes back
// over a pipe ("" when the child died).
std::string InChild(const std::function<std::string()>& body) {
    int fds[2];
    if (pipe(fds) != 0) return "no pipe";
    pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        std::string text = body();
        if (write(fds[1], text.data(), text.size()) != static_cast<ssize_t>(text.size())) _exit(4);
        _exit(0);
    }
    close(fds[1]);
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? text : "child failed";
}

int Lines(const std::string& s) { return static_cast<int>(std::count(s.begin(), s.end(), '\n')); }

struct SettingsUnwritable : ::testing::Test {
    SettingsUnwritable() {
        // Readable by the unprivileged child.
        fs::permissions(dir.path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                      fs::perms::others_read | fs::perms::others_exec);
        auto store = SettingsStore::OpenDirectory(dir.path.string(), quiet);
        store->Set("PlayerNumers", 3);
        store->Set("Volume", 0.25f);
        store->Set("Name", std::string("ok"));
    }
    ~SettingsUnwritable() override {
        // Put write access back so the directory can be removed.
        std::error_code ec;
        fs::permissions(dir.path, fs::perms::owner_all, fs::perm_options::add, ec);
        for (auto& e : fs::directory_iterator(dir.path, ec))
            fs::permissions(e.path(), fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
    }
    void ReadOnly(bool directoryToo) {
        for (auto& e : fs::directory_iterator(dir.path))
            fs::permissions(e.path(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        if (directoryToo)
            fs::permissions(dir.path, fs::perms::owner_write, fs::perm_options::remove);
    }
    // What the game sees: values, whether it may save, and what it said.
    std::string OpenAndUse() {
        return InChild([this] {
            std::ostringstream notices;
            auto store = SettingsStore::OpenDirectory(dir.path.string(), notices);
            std::ostringstream out;
            for (auto& e : store->Entries()) out << e.key << '=' << FormatStoredValue(e.value) << ';';
            store->Set("PlayerNumers", 4);  // the match still plays with it
            store->Set("New", 1);
            out << " now=" << std::get<int>(*store->Find("PlayerNumers")) << " persistent=" << store->persistent()
                << " readable=" << store->readable() << " notices=" << Lines(notices.str()) << ' ' << notices.str();
            return out.str();
        });
    }
    TempDir dir;
    std::ostringstream quiet;
};

TEST_F(SettingsUnwritable, ReadOnlyDatabaseIsReadAndSaysOnceThatNothingIsSaved) {
    for (bool directoryToo : {false, true}) {
        SCOPED_TRACE(directoryToo ? "read-only directory" : "read-only file");
        ReadOnly(directoryToo);
        std::string seen = OpenAndUse();
        EXPECT_EQ(seen.rfind("Name=ok;PlayerNumers=3;Volume=0.25; now=4 persistent=0 readable=1 notices=1 ", 0), 0u)
            << seen;
        EXPECT_NE(seen.find("will not be saved"), std::string::npos) << seen;
    }
    // Nothing was moved aside or changed.
    EXPECT_EQ(test::Query(dir / "settings.db", "SELECT value FROM prefs WHERE key = 'PlayerNumers'"), "3");
}

TEST_F(SettingsUnwritable, FullDiskKeepsTheValuesAndSaysOnce) {
    // The child may write here; only the file size cap stops it.
    fs::permissions(dir.path, fs::perms::all);
    for (auto& e : fs::directory_iterator(dir.path)) fs::permissions(e.path(), fs::perms::all);
    // No file may grow: the log cannot take a page, shared memory cannot be sized.
    std::string atOpen = InChild([this] {
        signal(SIGXFSZ, SIG_IGN);
        rlimit none{0, 0};
        setrlimit(RLIMIT_FSIZE, &none);
        std::ostringstream notices;
        auto store = SettingsStore::OpenDirectory(dir.path.string(), notices);
        bool saved = store->Set("New", 1);
        store->Set("Other", 2);
        const StoredValue* v = store->Find("PlayerNumers");
        return std::string(v && std::get<int>(*v) == 3 ? "values " : "no values ") + (saved ? "saved " : "") +
               "notices=" + std::to_string(Lines(notices.str()));
    });
    // Either the open or the first write finds the disk full; the values are there and it is said once.
    EXPECT_EQ(atOpen, "values notices=1");

    // The disk fills while the game runs.
    std::string later = InChild([this] {
        std::ostringstream notices;
        auto store = SettingsStore::OpenDirectory(dir.path.string(), notices);
        store->Set("Warm", 1);  // the log has its pages now
        signal(SIGXFSZ, SIG_IGN);
        rlimit none{0, 0};
        setrlimit(RLIMIT_FSIZE, &none);
        bool first = store->Set("Big", std::string(64 * 1024, 'x'));
        bool second = store->Set("Bigger", std::string(128 * 1024, 'y'));
        return std::string(first || second ? "saved " : "") + "kept=" + std::to_string(store->Find("Bigger") != nullptr) +
               " notices=" + std::to_string(Lines(notices.str()));
    });
    EXPECT_EQ(later, "kept=1 notices=1");
}

}  // namespace
}  // namespace jv
