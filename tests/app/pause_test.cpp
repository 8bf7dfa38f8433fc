// The pause every match scene gets from the shell: Esc (or the pause
// button) freezes the match clock, the physics and the bots, and resuming
// picks the match up exactly where it stopped.

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/scene_list.h"
#include "games/game_catalogue.h"
#include "platform/audio/audio.h"
#include "platform/ui/widgets.h"
#include "shell/pause_menu.h"
#include "tests/support/scene_fixture.h"

namespace jv {
namespace {

std::vector<std::string> MatchScenes() {
    std::vector<std::string> out;
    for (const CatalogueRow& r : GamesCatalogue())
        if (r.built) out.emplace_back(r.scene);
    return out;
}

class PauseEveryMatch : public test::SceneFixture, public ::testing::WithParamInterface<std::string> {
protected:
    PauseEveryMatch() {
        Audio::SetBackend(&audio);
        RegisterGameScenes(world);
    }
    // The backend is a member of this fixture, and members go after this body has run, so the
    // pointer is cleared while the object still exists.
    ~PauseEveryMatch() override { Audio::SetBackend(nullptr); }

    // Where every seat piece is, in a fixed order.
    std::vector<float> Pieces() const {
        std::vector<float> out;
        // Inactive pieces are left out, so a piece that vanishes or appears changes the length of
        // the list and the comparison fails as well.
        for (auto& o : world.objects())
            if (o->CompareTag("Player") && o->activeInHierarchy()) {
                Vector3 p = o->transform().position();
                out.insert(out.end(), {p.x, p.y, p.z});
            }
        return out;
    }
    void Start(std::uint64_t seed) {
        world.random().Seed(seed);
        StoreSeats(1, 1, 0);
        Load(GetParam());
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame();
    }
    // Both events are queued at once and wait for a later frame; the release ends the press, so a
    // second call is a fresh one.
    void Key(const std::string& name) {
        input().Queue({InputEvent::Kind::KeyDown, 0, {}, name});
        input().Queue({InputEvent::Kind::KeyUp, 0, {}, name});
    }
    static bool Shown(const std::string& name) {
        GameObject* o = Find(name);
        return o && o->activeInHierarchy();
    }

    RecordingAudio audio;
};

TEST_P(PauseEveryMatch, EscFreezesTheMatchUntilEscAgain) {
    Start(7);
    Frames(150);
    ASSERT_TRUE(Shown("PauseButton"));
    Key("Escape");
    world.Frame();
    ASSERT_TRUE(Shown("PausePanel"));
    EXPECT_FALSE(Shown("PauseButton"));
    EXPECT_EQ(Time::timeScale(), 0.0f);
    // Taken after the frame that handled Esc, so both samples belong to the paused state and can
    // be compared for exact equality.
    const double clock = world.time();
    const std::vector<float> frozen = Pieces();
    Frames(120);
    EXPECT_EQ(world.time(), clock) << "the match clock ran while paused";
    EXPECT_EQ(Pieces(), frozen) << "pieces moved while paused";
    Key("Escape");  // Esc again resumes
    Frames(30);
    EXPECT_FALSE(Shown("PausePanel"));
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_GT(world.time(), clock);
}

// The headless runner's trace of a paused match is the unpaused one with the
// pause's frames put in: every event after it comes exactly that many
// frames later and says the same.
TEST_P(PauseEveryMatch, TheRunnersTraceResumesWhereItStopped) {
    // The script's 2.5 s and 4.5 s at 60 frames a second are frames 150 and 270, a pause of 120
    // frames. These constants and the script have to change together.
    constexpr int kPauseFrame = 150, kPauseFrames = 120;
    const std::string dir = testing::TempDir() + "/pause-" + std::to_string(getpid()) + "-" + GetParam();
    const std::string script = dir + "-script.txt";
    std::ofstream(script) << "2.5 key Escape\n4.5 key Escape\n";
    auto run = [&](const std::string& tag, double seconds, bool paused) {
        std::string cmd = std::string("'") + JV_BINARY + "' sim --scene " + GetParam() +
                          " --seconds " + std::to_string(seconds) +
                          " --trace-players 1 --set PlayerNumers=1 --set NeedBot=1 --seed 3 --data-dir '" + dir +
                          tag + "'" + (paused ? " --script '" + script + "'" : "");
        std::string out;
        if (FILE* p = popen(cmd.c_str(), "r")) {
            std::array<char, 4096> buf;
            size_t n;
            while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
            pclose(p);
        }
        // Frame -> that frame's events, without the pause's own widgets
        // and the seat controls it hides.
        std::map<long, std::vector<std::string>> frames;
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);) {
            auto e = nlohmann::json::parse(line);
            // An event without an object gets an empty name here, which none of the name tests
            // match; rfind with position 0 tests for a prefix.
            const std::string object = e.value("object", "");
            if (e["event"] == "end" || object.rfind("Pause", 0) == 0 || object == "ResumeGame" ||
                object.rfind("Joystick", 0) == 0 || object.rfind("Button", 0) == 0)
                continue;
            // The time becomes a whole frame number, 2.5 s giving 150, and is then removed, since
            // the same event carries a later time in the paused run.
            long frame = std::lround(e["t"].get<double>() * 60.0);
            e.erase("t");
            frames[frame].push_back(e.dump());
        }
        return frames;
    };
    // The paused run is 2 s longer, exactly the 120 frames of the pause, so the last frames of the
    // plain run still have counterparts.
    auto plain = run("plain", 10, false);
    auto paused = run("paused", 12, true);
    ASSERT_FALSE(plain.empty());
    for (const auto& [frame, events] : plain) {
        // Frame 149 is looked up at 149, frame 150 at 270 and frame 200 at 320.
        const long there = frame < kPauseFrame ? frame : frame + kPauseFrames;
        auto it = paused.find(there);
        ASSERT_NE(it, paused.end()) << "frame " << frame;
        ASSERT_EQ(it->second, events) << "frame " << frame;
    }
}

// gtest takes the scene name as the test's suffix, so it must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Catalogue, PauseEveryMatch, ::testing::ValuesIn(MatchScenes()),
                         [](const auto& info) { return info.param; });

// Cases declared with TEST_F have no parameter, so they load a scene by name; Start reads GetParam
// and can't be used in them.
class PauseMenuFlow : public PauseEveryMatch {};

// Leaves the pause twice, first by restarting and then, after pausing the fresh match again, by
// the main menu. A time scale left at 0 would carry the freeze into the next scene, so it is read
// after each change.
TEST_F(PauseMenuFlow, MainMenuAndRestartLeaveThePauseBehind) {
    RegisterGameScenes(world);
    StoreSeats(1, 1, 0);
    Load("Sumo");
    Frames(100);
    ASSERT_NE(Button::FindActive("PauseButton"), nullptr);
    Button::FindActive("PauseButton")->Click();
    world.Frame();
    Button::FindActive("PauseRestart")->Click();
    Frames(2);
    EXPECT_EQ(world.activeScene().name, "Sumo");
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(Shown("PausePanel"));

    Frames(100);
    Button::FindActive("PauseButton")->Click();
    world.Frame();
    Button::FindActive("PauseMainMenu")->Click();
    Frames(2);
    EXPECT_EQ(world.activeScene().name, "menu");
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(PauseMenuFlow, TheEndTakesThePauseButtonAway) {
    RegisterGameScenes(world);
    StoreSeats(1, 1, 0);
    Load("Sumo");
    Frames(100);
    ASSERT_TRUE(Shown("PauseButton"));
    // IGameOver is called straight on the controller held by the pause menu, so the case needs no
    // match played to its end.
    auto* match = Find("Main Camera")->GetComponent<PauseMenu>()->match.get();
    match->IGameOver();
    Frames(2);
    EXPECT_FALSE(Shown("PauseButton"));
    Button::FindActive("PauseGame");  // nothing to find
    EXPECT_EQ(Button::FindActive("PauseGame"), nullptr);
}

}  // namespace
}  // namespace jv
