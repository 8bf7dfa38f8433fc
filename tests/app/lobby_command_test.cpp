// `jollyvale lobby` as its operator meets it: bad arguments stop it at once
// with one line, a good start says where it listens, tells of each game
// listed or gone, and ends cleanly on SIGTERM.
#include <gtest/gtest.h>
#include <enet/enet.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/shooter/net/lobby_client.h"

namespace jv {
namespace {

// Tests the lobby program through its binary, in two ways. For bad arguments, a shell command runs
// to its end and its exit status, stdout and stderr are compared. For a good start, the program is
// forked with its stdout on a pipe, so the test can read each line while the program still runs,
// talk to it as an ENet client in between, and then stop it. The client has to exist before a free
// port is looked for, and the listening line has to be read before the client connects.
struct RunResult {
    int status = -1;
    std::string out, err;
};

RunResult Jollyvale(const std::vector<std::string>& args) {
    static int calls = 0;
    std::string errPath = testing::TempDir() + "/lobby-stderr-" + std::to_string(getpid()) + "-" +
                          std::to_string(++calls) + ".txt";
    // Arguments are wrapped in single quotes as they are, so a case must not hold a single quote
    // itself.
    std::string cmd = std::string("'") + JV_BINARY + "'";
    for (auto& a : args) cmd += " '" + a + "'";
    // Stderr goes to a file, which leaves one pipe to drain and keeps the two streams apart for
    // the checks.
    cmd += " 2>'" + errPath + "' </dev/null";
    RunResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    std::ifstream e(errPath);
    r.err.assign(std::istreambuf_iterator<char>(e), {});
    return r;
}

TEST(LobbyCommand, BadArgumentsStopWithStatusTwoAndOneLine) {
    // 65536 is one past the largest 16-bit port. The last three cases give a valid port, so only
    // their other option can be what stops the program.
    struct Case {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"lobby"}, "--port"},
        {{"lobby", "--port", "0"}, "--port"},
        {{"lobby", "--port", "65536"}, "--port"},
        {{"lobby", "--port", "soon"}, "--port"},
        {{"lobby", "--port", "47000", "--bind", "lobby.example"}, "--bind"},
        {{"lobby", "--port", "47000", "--bind", "::1"}, "--bind"},
        {{"lobby", "--port", "47000", "--games", "5"}, "--games"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        RunResult r = Jollyvale(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

// The lobby program in its own process, its stdout read line by line.
class LobbyProcess {
public:
    explicit LobbyProcess(std::uint16_t port) {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(fds[1], STDOUT_FILENO);
            close(fds[0]);
            close(fds[1]);
            const std::string p = std::to_string(port);
            execl(JV_BINARY, JV_BINARY, "lobby", "--port", p.c_str(), "--bind", "127.0.0.1", nullptr);
            // Reached only when execl fails. _exit skips the exit handlers and stdio buffers
            // copied from the test process.
            _exit(127);
        }
        // While the parent held this write end, read() would never report the end of the stream,
        // and Line would wait out its bound after the program had died.
        close(fds[1]);
        out_ = fds[0];
    }
    ~LobbyProcess() {
        // Covers a test that returned early on a failed ASSERT. After Stop the pid is already
        // reaped and may belong to another process, so it is not signalled again.
        if (pid_ > 0 && !waited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) close(out_);
    }
    // The next line, or "" when none comes within the bound (a hung program).
    std::string Line(int boundMs = 20000) {
        for (;;) {
            if (auto nl = buffer_.find('\n'); nl != std::string::npos) {
                std::string line = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                return line;
            }
            pollfd p{out_, POLLIN, 0};
            if (poll(&p, 1, boundMs) <= 0) return "";
            char buf[512];
            ssize_t n = read(out_, buf, sizeof buf);
            if (n <= 0) return "";
            buffer_.append(buf, static_cast<std::size_t>(n));
        }
    }
    // A program killed outright by SIGTERM gives -1, so 0 means that it handled the signal and
    // exited by itself.
    int Stop() {
        kill(pid_, SIGTERM);
        int st = 0;
        waitpid(pid_, &st, 0);
        waited_ = true;
        return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    bool waited_ = false;
    std::string buffer_;
};

// Port 0 in the zeroed address lets the system choose; the choice is read back from the socket
// before the probe is destroyed, which frees the port for the lobby. 0 means failure.
std::uint16_t FreePort() {
    ENetAddress any{};
    enet_address_set_host_ip(&any, "127.0.0.1");
    ENetHost* probe = enet_host_create(&any, 1, 1, 0, 0);
    if (!probe) return 0;
    ENetAddress bound{};
    enet_socket_get_address(probe->socket, &bound);
    enet_host_destroy(probe);
    return bound.port;
}

TEST(LobbyCommand, ListensTellsOfEachGameAndStopsOnSigterm) {
    shooter::net::LobbyClient host;  // brings ENet up for FreePort too
    const std::uint16_t port = FreePort();
    ASSERT_NE(port, 0);
    LobbyProcess lobby(port);
    ASSERT_EQ(lobby.Line(), "jollyvale lobby: listening on 127.0.0.1:" + std::to_string(port));

    ASSERT_TRUE(host.Open("127.0.0.1", port));
    host.Register(7777, "小星的游戏", 2, 8);
    // The other process answers in its own time; this clock only counts rounds.
    for (int round = 0; round < 20000 && !host.listed(); ++round) {
        host.Service(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(host.listed());
    EXPECT_EQ(lobby.Line(), "jollyvale lobby: listed 127.0.0.1:7777 2/8 小星的游戏");
    host.Close();
    EXPECT_EQ(lobby.Line(), "jollyvale lobby: gone 127.0.0.1:7777 小星的游戏 (left)");
    EXPECT_EQ(lobby.Stop(), 0);
}

}  // namespace
}  // namespace jv
