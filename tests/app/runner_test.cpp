// The headless runner as its users meet it: the binary, its exit status,
// its stderr and its JSON-lines trace.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace jv {
namespace {

// Runs the game binary as a child process and judges it by what a caller can see: exit status,
// stderr and the trace on stdout. Each test builds an argument list, with script files written to
// the temp directory where needed, and gets the finished run back as one result. Bad input is
// checked through the status and the single stderr line, while good runs have their stdout split
// into JSON events, the last of which sums up the run. Runs share no memory with the test or with
// each other, only the files they are given.
struct RunResult {
    // No exit status can be -1, so a run that never started or did not exit normally cannot pass
    // for 0 or 2.
    int status = -1;
    std::string out, err;
};

// The process id in the name keeps test processes that share the temp directory from overwriting
// each other's files.
std::string TempFile(const std::string& name, const std::string& text) {
    std::string path = testing::TempDir() + "/" + std::to_string(getpid()) + "-" + name;
    // The stream is a temporary, destroyed at the end of this statement, so the text is flushed
    // and the file closed before the binary opens it.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// Runs the game binary with a shell-free argument list.
RunResult Jollyvale(const std::vector<std::string>& args) {
    // CTest runs the cases of this file in parallel processes.
    static int calls = 0;
    std::string errPath = testing::TempDir() + "/runner-stderr-" + std::to_string(getpid()) + "-" +
                          std::to_string(++calls) + ".txt";
    std::string cmd = std::string("'") + JV_BINARY + "'";
    for (auto& a : args) {
        std::string quoted = "'";
        // Inside single quotes the shell takes everything literally except a single quote, so each
        // one closes the quoting, adds an escaped quote and opens it again: it's becomes
        // 'it'\''s'.
        for (char c : a) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        cmd += " " + quoted + "'";
    }
    // Stderr goes to a file because popen gives only one pipe. With stdout alone to drain, the
    // child cannot block on a full stderr pipe while the parent reads.
    cmd += " 2>'" + errPath + "'";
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

// Splits the trace at newlines and parses each piece. Empty lines are skipped and a last line
// without a newline still counts. Text that is not JSON makes parse throw, so stray output on
// stdout fails the test that reads it.
std::vector<nlohmann::json> Events(const std::string& out) {
    std::vector<nlohmann::json> v;
    size_t start = 0;
    while (start < out.size()) {
        size_t end = out.find('\n', start);
        if (end == std::string::npos) end = out.size();
        if (end > start) v.push_back(nlohmann::json::parse(out.substr(start, end - start)));
        start = end + 1;
    }
    return v;
}

TEST(Runner, BadInputStopsWithStatusTwoAndOneLineBeforeAnythingRuns) {
    // Line numbers in the messages start at 1 and count comment lines too: here the second line
    // lacks its seat, and in the next script the unknown action follows a comment, so both expect
    // ":2:".
    std::string badLine = TempFile("bad-line.txt", "0.5 press 1\n1.0 press\n");
    std::string badAction = TempFile("bad-action.txt", "# a comment\n0.5 jump 1\n");
    std::string badSeat = TempFile("bad-seat.txt", "0.5 press 4\n");
    std::string badTime = TempFile("bad-time.txt", "soon press 1\n");
    struct Case {
        std::vector<std::string> args;
        std::string message;  // what the one line must say
    };
    // The badTime file serves twice: as a script with an unreadable time, and as a plain file
    // where --data-dir needs a directory, both itself and as the parent of a path. The long seed
    // is above the 64-bit unsigned maximum of 18446744073709551615, and 1e300 is a valid double
    // that must still be refused as a duration.
    const Case cases[] = {
        {{"sim", "--script", badLine}, badLine + ":2:"},
        {{"sim", "--script", badAction}, badAction + ":2:"},
        {{"sim", "--script", badSeat}, badSeat + ":1:"},
        {{"sim", "--script", badTime}, badTime + ":1:"},
        {{"sim", "--script", testing::TempDir() + "/no-such-script.txt"}, "no-such-script.txt"},
        {{"sim", "--script", testing::TempDir()}, "is a directory"},
        {{"sim", "--script", "/"}, "is a directory"},
        {{"shot", "--out", "/tmp/x.png", "--script", testing::TempDir()}, "is a directory"},
        {{"sim", "--data-dir", badTime}, "not a directory"},
        {{"sim", "--data-dir", badTime + "/below-a-file"}, "--data-dir"},
        {{"shot", "--out", testing::TempDir()}, "--out"},
        {{"shot", "--out", testing::TempDir() + "/no-such-dir/x.png"}, "--out"},
        {{"sim", "--seconds", "soon"}, "--seconds"},
        {{"sim", "--host-video", "7"}, "--host-video"},
        {{"sim", "--no-such-option"}, "no-such-option"},
        {{"sim", "--set", "=5"}, "--set"},
        {{"sim", "--set", "NoEquals"}, "--set"},
        {{"sim", "--set", "A=i:five"}, "--set"},
        {{"sim", "--scene", "NoSuchScene"}, "NoSuchScene"},
        {{"sim", "--seed", "99999999999999999999"}, "--seed"},
        {{"sim", "--seed", "-1"}, "--seed"},
        {{"sim", "--seconds", "1e300"}, "--seconds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        RunResult r = Jollyvale(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "") << "nothing ran";
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

// Past the checks made before the frames are played, the picture itself
// can still fail to be written: that too is one line and status 2.
TEST(Runner, AShotWhosePictureCannotBeWrittenStopsWithStatusTwoAndOneLine) {
    const std::string dangling = testing::TempDir() + "/" + std::to_string(getpid()) + "-to-nowhere.png";
    // Removes the link itself, not its target. A link left by an earlier run with the same process
    // id would make symlink fail.
    std::remove(dangling.c_str());
    ASSERT_EQ(symlink("/nonexistent/dir/x.png", dangling.c_str()), 0);
    // With its extension the name is 304 characters, over the 255-byte limit that common Linux
    // file systems set on one name.
    const std::string tooLong = testing::TempDir() + "/" + std::string(300, 'a') + ".png";
    for (const std::string& out : {dangling, tooLong, std::string("/proc/jollyvale-shot.png")}) {
        SCOPED_TRACE(out);
        RunResult r = Jollyvale({"shot", "--scene", "Ghost", "--at", "0.1", "--out", out});
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_NE(r.err.find(out), std::string::npos) << r.err;
    }
    std::remove(dangling.c_str());
}

TEST(Runner, SetTypesTheValuesAndTheEndEventListsThem) {
    // A, B and C name their type by prefix; D, E and F have none, so their type must follow from
    // the text.
    RunResult r = Jollyvale({"sim", "--scene", "Intro", "--seconds", "0.1", "--set", "A=i:5", "--set", "B=f:0.5", "--set",
                       "C=s:12", "--set", "D=7", "--set", "E=2.5", "--set", "F=hello"});
    ASSERT_EQ(r.status, 0) << r.err;
    auto events = Events(r.out);
    ASSERT_FALSE(events.empty());
    const auto& end = events.back();
    EXPECT_EQ(end["event"], "end");
    const auto& prefs = end["prefs"];
    EXPECT_EQ(prefs["A"], 5);
    EXPECT_EQ(prefs["B"], 0.5);
    // A JSON string never equals a number, so this proves that the s: prefix kept 12 as text.
    // Integers and floats do compare by value, so the check on A would accept 5.0 as well.
    EXPECT_EQ(prefs["C"], "12");
    EXPECT_EQ(prefs["D"], 7);
    EXPECT_EQ(prefs["E"], 2.5);
    EXPECT_EQ(prefs["F"], "hello");
    bool sawPref = false;
    for (auto& e : events) sawPref = sawPref || (e["event"] == "pref" && e["key"] == "A" && e["value"] == 5);
    EXPECT_TRUE(sawPref) << "every write is traced";
}

TEST(Runner, SameSeedAndScriptGiveTheSameTraceByteForByte) {
    std::string script = TempFile("same.txt", "# seed 9\n0.5 tap 0\n1.0 press 0\n1.5 release 0\n");
    std::vector<std::string> args = {"sim", "--seconds", "8", "--script", script, "--trace-players", "30"};
    RunResult a = Jollyvale(args);
    RunResult b = Jollyvale(args);
    ASSERT_EQ(a.status, 0) << a.err;
    // Two empty traces would also be equal, so the comparison below needs this check first.
    EXPECT_FALSE(a.out.empty());
    EXPECT_EQ(a.out, b.out);
}

TEST(Runner, StopsAtTheRequestedSceneOrTime) {
    RunResult r = Jollyvale({"sim", "--seconds", "30", "--until-scene", "mainmenu"});
    ASSERT_EQ(r.status, 0) << r.err;
    auto events = Events(r.out);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back()["scene"], "mainmenu");
    // A time below the 30 second limit shows that reaching the scene ended the run, not the clock.
    EXPECT_LT(events.back()["t"].get<double>(), 30.0);

    RunResult t = Jollyvale({"sim", "--scene", "Intro", "--seconds", "0.5"});
    ASSERT_EQ(t.status, 0) << t.err;
    // Time moves in frames, so the end may miss the requested time by up to one frame of 1/60 s.
    EXPECT_NEAR(Events(t.out).back()["t"].get<double>(), 0.5, 1.0 / 60);
}

TEST(Runner, HelpDocumentsEveryOption) {
    RunResult r = Jollyvale({"sim", "--help"});
    EXPECT_EQ(r.status, 0);
    // This list is kept by hand: a new option is checked only once it is added here.
    for (const char* opt : {"--scene", "--seconds", "--until-scene", "--seed", "--data-dir", "--set", "--host-video",
                            "--host-ui-type", "--script", "--trace-players"})
        EXPECT_NE(r.out.find(opt), std::string::npos) << opt;
}

}  // namespace
}  // namespace jv
