#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "platform/store/settings_store.h"
#include "tests/platform/store/store_test_support.h"

namespace jv {
namespace {

using test::Query;
using test::TempDir;

// A child writes "n" = 1, 2, 3, ... and reports each value on a pipe once
// its Set has returned; the parent kills it at a random moment, then checks
// that the file is sound and the last reported write is there.
TEST(SettingsStoreCrash, KilledWritersNeverCorruptOrLoseAReturnedWrite) {
    TempDir dir;
    unsigned seed = 12345;
    // JV_CRASH_ROUNDS=1000 for the long run; a dozen keeps the suite quick.
    const char* wanted = std::getenv("JV_CRASH_ROUNDS");
    const int rounds = wanted && std::atoi(wanted) > 0 ? std::atoi(wanted) : 12;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            std::ostringstream quiet;
            auto store = SettingsStore::OpenDirectory(dir.path.string(), quiet);
            int start = 0;
            if (auto* v = store->Find("n")) start = std::get<int>(*v);
            for (int n = start + 1;; ++n) {
                store->Set("n", n);
                store->Set("text" + std::to_string(n % 7), std::string(static_cast<size_t>(n % 300), 'x'));
                if (write(fds[1], &n, sizeof n) != sizeof n) _exit(1);
            }
        }
        close(fds[1]);
        int last = 0, n = 0;
        // Wait for the first write however loaded the machine is, then kill
        // at a random moment of the stream.
        if (read(fds[0], &n, sizeof n) == sizeof n) last = n;
        seed = seed * 1103515245u + 12345u;
        usleep((seed >> 8) % 40000);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        while (read(fds[0], &n, sizeof n) == sizeof n) last = n;
        close(fds[0]);
        ASSERT_GT(last, 0) << "the child wrote something before it was killed";

        std::string file = dir / "settings.db";
        EXPECT_EQ(Query(file, "PRAGMA integrity_check"), "ok");
        std::ostringstream notices;
        auto store = SettingsStore::OpenDirectory(dir.path.string(), notices);
        EXPECT_EQ(notices.str(), "") << "the database opens without being moved aside";
        const StoredValue* v = store->Find("n");
        ASSERT_TRUE(v);
        int stored = std::get<int>(*v);
        EXPECT_GE(stored, last) << "a write whose call returned is never lost";
        EXPECT_LE(stored, last + 1);
    }
}

}  // namespace
}  // namespace jv
