// The settings command on a database it may read but not change. The child
// drops root, which writes through file modes.
#include "app/settings_command.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "platform/store/settings_store.h"
#include "tests/platform/store/store_test_support.h"

namespace jv {
namespace {

namespace fs = std::filesystem;

TEST(SettingsCommand, ReadOnlyDatabaseIsListedAndReadButRefusesChanges) {
    test::TempDir dir;
    {
        std::ostringstream quiet;
        // The store goes out of scope with this block, before the file modes are changed below.
        auto store = SettingsStore::OpenDirectory(dir.path.string(), quiet);
        store->Set("PlayerNumers", 2);
    }
    for (auto& e : fs::directory_iterator(dir.path))
        fs::permissions(e.path(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // The directory loses its write bits too, since with them files could still be created or
    // deleted in it. The execute bits stay, because without them the files inside can't be opened.
    fs::permissions(dir.path, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                  fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        // The group goes first, because after setuid the process no longer has the right to change
        // it. Exit codes 3 and 4 tell the parent which step failed.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        std::ostringstream report;
        for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
                 {"get", "PlayerNumers"}, {"list"}, {"set", "PlayerNumers", "3"}, {"delete", "PlayerNumers"}}) {
            std::ostringstream out, err;
            int status = RunSettingsCommand(dir.path.string(), args, out, err);
            const std::string said = err.str();
            report << args[0] << ' ' << status << " out=" << out.str()
                   << "|lines=" << std::count(said.begin(), said.end(), '\n') << ';';
        }
        std::string text = report.str();
        if (write(fds[1], text.data(), text.size()) != static_cast<ssize_t>(text.size())) _exit(4);
        // _exit leaves at once, so the forked copy neither goes on with the test nor runs the
        // parent's exit handlers.
        _exit(0);
    }
    // While the parent kept this end open, the read loop below would never see the end of the
    // data.
    close(fds[1]);
    std::string text;
    char buf[1024];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // The owner's write right comes back before the checks, which may return early, so the
    // directory can be emptied afterwards.
    fs::permissions(dir.path, fs::perms::owner_all, fs::perm_options::add);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(text,
              "get 0 out=2\n|lines=1;"
              "list 0 out=PlayerNumers\tint\t2\n|lines=1;"
              "set 2 out=|lines=1;"
              "delete 2 out=|lines=1;");
    // Read straight from the database: the refused set and delete must have left the 2 in place.
    EXPECT_EQ(test::Query(dir / "settings.db", "SELECT value FROM prefs"), "2");
}

}  // namespace
}  // namespace jv
