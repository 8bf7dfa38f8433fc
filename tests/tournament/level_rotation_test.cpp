/*
 * Plays the menu's tournament entries by clicks and simulated time, then reads the outcome back
 * from the loaded scene, the stored preferences and the recorded trace. The main fixture registers
 * empty scenes under the names a draw can yield, so a started match shows up as a scene change and
 * nothing else runs. The entries put the first match on screen themselves and leave the later ones
 * in Level2name, Level3name and so on, which the scoreboard follows from match to match. Further
 * cases check, against the build's own scenes or a hand-picked list, that an entry is live only
 * when its scenes exist.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/store/player_prefs.h"
#include "shell/seats.h"
#include "tests/shell/party_fixture.h"
#include "tournament/big_tournament.h"
#include "tournament/chose_button_script.h"
#include "tournament/random_level_tanks.h"
#include "tournament/tournament_scenes.h"
#include "shell/shell_scenes.h"

namespace jv {
namespace {

// The length is tested first, so s[7] is always a valid index and an undrawn, empty slot simply
// gives false. "TankMap8" passes, while "TankMap9" and "TankMap10" do not.
bool IsTankMap(const std::string& s) {
    return s.size() == 8 && s.rfind("TankMap", 0) == 0 && s[7] >= '1' && s[7] <= '8';
}

class LevelRotation : public test::PartyFixture {
protected:
    // The names have to cover everything a draw can return: tank maps 1 to 8, race maps 1 to 6,
    // and for the run game SampleScene, which stands where a RunMap1 would.
    LevelRotation() {
        for (int i = 1; i <= 8; ++i) world.RegisterScene("TankMap" + std::to_string(i), [] {});
        for (int i = 1; i <= 6; ++i) world.RegisterScene("RaceMap" + std::to_string(i), [] {});
        StandIns({"SampleScene", "RunMap2", "RunMap3", "RunMap4", "Sumo", "Bumpercar", "ColorDash", "BomberGame"});
    }
    // Menu → tournament → four players → the named tournament panel.
    void OpenTournament(const char* entry) {
        // The order of the clicks follows the menu's panels. Four players fill every seat, so no
        // question about bots comes between the player count and the entry, unlike the two-player
        // path further down.
        Load("menu");
        world.Frame();
        Click("TournamentButton");
        Click("Player4");
        Click(entry);
    }
    // Returns the first load in the trace, not the latest, so a caller that repeats a run must
    // clear the trace or an earlier load of the same map would answer.
    double LoadedAt(const std::string& scene) const {
        for (const TraceEvent* e : trace.Of("scene"))
            if (e->Text("name") == scene) return e->t;
        return -1;
    }
    // Reads the tank roller's component directly. It works only while the menu scene is loaded,
    // and the name stays empty until that slot has drawn.
    std::string Slot(int i) {
        return Object("RandomTanksCamera")->transform().Find("Level" + std::to_string(i))->gameObject()
            .GetComponent<RandomLevelTanks>()->LevelName;
    }
};

// Follows the roller's timetable: slots draw at 0, 1 and 2 s, and the match starts at 4 s.
// Repeating it over 25 seeds gives a clash between slots many chances to appear, and the traced
// seed lets a failing draw be replayed.
TEST_F(LevelRotation, TankRollerDrawsThreeDifferentMapsAndStartsAfterFourSeconds) {
    for (std::uint64_t seed = 1; seed <= 25; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        world.random().Seed(seed);
        trace.events.clear();
        OpenTournament("TournamentTanksRandom");
        const double shown = world.time();
        EXPECT_TRUE(IsTankMap(Slot(1))) << "slot 1 at once";
        EXPECT_EQ(Slot(2), "");
        Seconds(1.0);
        EXPECT_TRUE(IsTankMap(Slot(2))) << "slot 2 after 1 s";
        EXPECT_EQ(Slot(3), "");
        Seconds(1.0);
        // Copied now because the slot belongs to the menu scene, which is replaced when the match
        // starts.
        const std::string first = Slot(1);
        EXPECT_TRUE(IsTankMap(Slot(3))) << "slot 3 after 2 s";
        Seconds(2.0);

        EXPECT_EQ(Scene(), first);
        EXPECT_NEAR(LoadedAt(first) - shown, 4.0, 1e-9);
        EXPECT_EQ(PlayerPrefs::GetInt("IsCups"), 1);
        // The first map comes from the slot and the other two from the preferences. A set drops
        // duplicates, so a size of 3 means that all three differ.
        const std::set<std::string> maps{first, PlayerPrefs::GetString("Level2name"),
                                         PlayerPrefs::GetString("Level3name")};
        EXPECT_EQ(maps.size(), 3u) << "no map twice in one tournament";
        for (const std::string& m : maps) EXPECT_TRUE(IsTankMap(m)) << m;
        EXPECT_FALSE(PlayerPrefs::HasKey("IsBigTournament"));
    }
}

// This roller draws nothing: its slots come from kRandomRollerScenes in order, so no seed is
// needed. The sounds are one rolling loop for the whole roll and one reveal for each of the three
// slots.
TEST_F(LevelRotation, RandomRollerPlaysItsFixedSlots) {
    OpenTournament("TournamentRandom");
    Seconds(4.0);
    EXPECT_EQ(Scene(), kRandomRollerScenes[0]);
    EXPECT_EQ(PlayerPrefs::GetString("Level2name"), kRandomRollerScenes[1]);
    EXPECT_EQ(PlayerPrefs::GetString("Level3name"), kRandomRollerScenes[2]);
    EXPECT_EQ(PlayerPrefs::GetInt("IsCups"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerNumers"), 4) << "the menu's choice carries into the tournament";
    EXPECT_EQ(audio.Count("roll_loop"), 1);
    EXPECT_EQ(audio.Count("reveal"), 3);
}

// Both slots own the same single picture, so the second can't find a map that differs from the
// first. It has to end its search and accept the repeat, TankMap1; an endless search would hang
// the test here.
TEST_F(LevelRotation, TankSlotWithTooFewPicturesGivesUpInsteadOfHanging) {
    RandomLevelTanks* second = nullptr;
    world.RegisterScene("Slots", [&] {
        GameObject* a = CreateObject("Level1");
        auto* first = a->AddComponent<RandomLevelTanks>();
        first->LevelSprite = {"tank_map_1"};
        first->IsLevel1 = true;
        GameObject* b = CreateObject("Level2");
        second = b->AddComponent<RandomLevelTanks>();
        second->LevelSprite = {"tank_map_1"};
        second->IsLevel2 = true;
        second->Level1 = a;
    });
    // The builder sets `second` during this load, so the pointer must not be used earlier. The 1.1
    // s that follow reach just past the second slot's draw at 1 s.
    Load("Slots");
    Seconds(1.1);
    EXPECT_EQ(second->LevelName, "TankMap1");
}

class FiveMatchChooser : public LevelRotation {
protected:
    void Open() { OpenTournament("TournamentBigButton"); }
    // The reference points into the menu scene and is good only until the first match loads.
    BigTournament& Chooser() { return *Object("BigTournamentCamera")->GetComponent<BigTournament>(); }
    std::string Number(const std::string& button) { return Object(button + "Number")->GetComponent<Text>()->text(); }
};

// ChoseTanks is pressed second and fifth, so its label ends on 5. The fifth choice closes the
// plan: later presses, ClearLevels included, must leave both the count and the labels alone.
TEST_F(FiveMatchChooser, FiveChoicesStartTheTournamentAndASixthDoesNothing) {
    Open();
    for (const char* b : {"ChoseBomb", "ChoseTanks", "ChoseRace", "ChoseRun", "ChoseTanks"}) Click(b);
    EXPECT_EQ(Number("ChoseBomb"), "1");
    EXPECT_EQ(Number("ChoseTanks"), "5") << "shows the match it was last chosen for";
    Click("ChoseSumo");
    Click("ClearLevels");
    EXPECT_EQ(Chooser().GameCount, 5) << "neither a sixth match nor clearing after the fifth";
    EXPECT_EQ(Number("ChoseSumo"), "");

    const auto& chosen = Chooser().Levelname;
    EXPECT_EQ(chosen[0], "BomberGame");
    EXPECT_TRUE(IsTankMap(chosen[1]));
    EXPECT_TRUE(chosen[2].rfind("RaceMap", 0) == 0);
    EXPECT_TRUE(chosen[3] == "SampleScene" || chosen[3].rfind("RunMap", 0) == 0) << chosen[3];
    EXPECT_TRUE(IsTankMap(chosen[4]));
    // Match numbers start at 1 and the vector at 0, so Level2name holds chosen[1] and Level5name
    // holds chosen[4]. The first match gets no check here because it is loaded directly.
    for (int i = 2; i <= 5; ++i)
        EXPECT_EQ(PlayerPrefs::GetString("Level" + std::to_string(i) + "name"), chosen[static_cast<size_t>(i - 1)]);
    EXPECT_EQ(PlayerPrefs::GetInt("IsBigTournament"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("IsCups"), 1);

    Seconds(0.1);
    EXPECT_EQ(Scene(), "BomberGame");
}

TEST_F(FiveMatchChooser, ClearingStartsOverAndTheSameButtonMayFillEverySlot) {
    Open();
    Click("ChoseSumo");
    Click("ChoseBomb");
    Click("ClearLevels");
    EXPECT_EQ(Chooser().GameCount, 0);
    // The count drops with the click itself, but the labels are read only after a frame has
    // passed.
    world.Frame();
    EXPECT_EQ(Number("ChoseSumo"), "") << "labels clear with the choices";
    EXPECT_EQ(audio.Count("click_back"), 1);

    std::set<std::string> drawn;
    for (int i = 0; i < 5; ++i) Click("ChoseTanks");
    for (const std::string& m : Chooser().Levelname) {
        EXPECT_TRUE(IsTankMap(m)) << m;
        drawn.insert(m);
    }
    // Repeats are allowed here, unlike in the tank roller, so the check only asks that the five
    // draws are not all the same map.
    EXPECT_GT(drawn.size(), 1u) << "a fresh map on every press";
    const std::string first = Chooser().Levelname[0];
    Seconds(0.15);  // the start is noticed on the next physics step
    EXPECT_EQ(Scene(), first);
}

// The game's own scene list, no stand-ins: a tournament may only be planned
// on scenes that are really there, or it stops on a scoreboard.
TEST_F(FiveMatchChooser, ThePanelCountsTheChoicesAndEachButtonListsItsMatches) {
    Open();
    auto text = [&](const std::string& name) { return Object(name)->GetComponent<Text>()->text(); };
    EXPECT_EQ(text("BigTournamentCount"), "0/5");
    for (const char* b : {"ChoseSumo", "ChoseBomb", "ChoseSumo"}) Click(b);
    // Sumo is pressed first and third, so its list names both positions, while the number label in
    // the cases above keeps only the last one.
    world.Frame();
    EXPECT_EQ(text("BigTournamentCount"), "3/5");
    EXPECT_EQ(text("ChoseSumoPositions"), "第1·3场");
    EXPECT_EQ(text("ChoseBombPositions"), "第2场");
    Click("ClearLevels");
    world.Frame();
    EXPECT_EQ(text("BigTournamentCount"), "0/5");
    EXPECT_EQ(text("ChoseSumoPositions"), "");
}

// The names are drawn at 0, 1 and 2 s, but the pictures keep spinning longer. Slot 1 has settled
// by 2.6 s and the other two by 3.6 s, all before the match loads at 4 s.
TEST_F(LevelRotation, TheRollersSlotsSpinThenSettleOnTheirMatchOneAfterAnother) {
    OpenTournament("TournamentTanksRandom");
    // Both rollers have slots of these names: the shown one's.
    auto spinning = [&](int slot) {
        for (auto& o : world.objects())
            if (o->name == "Spin" + std::to_string(slot) && o->activeInHierarchy())
                return o->GetComponent<Image>()->enabled();
        ADD_FAILURE() << "no slot " << slot;
        return false;
    };
    Seconds(1.0);
    EXPECT_TRUE(spinning(1) && spinning(2) && spinning(3));
    Seconds(1.6);  // 2.6 s
    EXPECT_FALSE(spinning(1));
    EXPECT_TRUE(spinning(2) && spinning(3));
    Seconds(1.0);  // 3.6 s
    EXPECT_FALSE(spinning(2) || spinning(3));
}

class ThisBuild : public test::PartyFixture {};

TEST_F(ThisBuild, RandomRollerSlotsAreScenesOfTheBuild) {
    for (const char* s : kRandomRollerScenes) EXPECT_GE(world.SceneIndex(s), 0) << s;
}

// The five-match chooser in a world with only the scenes a case names.
class ChooserWithScenes : public test::SceneFixture {
protected:
    ChooserWithScenes() { Audio::SetBackend(&audio); }
    // The backend is a pointer to the `audio` member. The destructor body runs before members are
    // destroyed, so the pointer is withdrawn while its target still exists.
    ~ChooserWithScenes() override { Audio::SetBackend(nullptr); }
    // Each call builds a world of its own, so scenes registered for one case can't make an entry
    // live in the next. They are registered before the menu loads, because the button is read
    // straight after the load with no frame in between.
    bool Live(const std::string& entry, const std::vector<std::string>& scenes) {
        World fresh;
        fresh.RegisterScene("menu", BuildMenuScene);
        for (const std::string& s : scenes) fresh.RegisterScene(s, [] {});
        EXPECT_TRUE(fresh.LoadSceneNow("menu"));
        for (auto& o : fresh.objects())
            if (o->name == entry) return o->GetComponent<Button>()->interactable;
        ADD_FAILURE() << "no entry " << entry;
        return false;
    }
    RecordingAudio audio;
};

// Numbering starts at 1, so the default skip of 0 leaves nothing out. Maps("TankMap", 8, 5) gives
// seven names, with TankMap5 missing.
std::vector<std::string> Maps(const std::string& prefix, int count, int skip = 0) {
    std::vector<std::string> out;
    for (int i = 1; i <= count; ++i)
        if (i != skip) out.push_back(prefix + std::to_string(i));
    return out;
}

TEST_F(ChooserWithScenes, EntriesAreLiveOnlyWhenEverySceneTheyMayPickIsThere) {
    struct Case {
        const char* entry;
        std::vector<std::string> scenes;
        bool live;
    } cases[] = {
        {"ChoseSumo", {"Sumo"}, true},
        {"ChoseSumo", {}, false},
        {"ChoseColors", {"Sumo"}, false},
        {"ChoseTanks", Maps("TankMap", 8), true},
        {"ChoseTanks", Maps("TankMap", 8, 5), false},  // one draw in eight would hit the gap
        {"ChoseRace", Maps("RaceMap", 6), true},
        {"ChoseRace", Maps("RaceMap", 6, 6), false},
        {"ChoseRun", {"SampleScene", "RunMap2", "RunMap3", "RunMap4"}, true},
        {"ChoseRun", {"RunMap2", "RunMap3", "RunMap4"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.entry) + " with " + std::to_string(c.scenes.size()) + " scenes");
        EXPECT_EQ(Live(c.entry, c.scenes), c.live);
    }
}

// A stand-in match in cups mode: writes the seats' place points and goes to
// the scoreboard, as every match controller does.
const std::array<int, 4> kMatchPoints[] = {{3, 0, 0, 0}, {0, 3, 0, 0}, {3, 0, 0, 0}};
// Lives outside the builder because a plain function is registered as the scene and carries no
// state of its own. It has to be reset before a tournament, or the points would start in the
// middle of the table.
int gMatch = 0;
void BuildStandInMatch() {
    const auto& points = kMatchPoints[gMatch++ % 3];
    for (int k = 0; k < 4; ++k) PlayerPrefs::SetInt(NewCountKey(k), points[k]);
    SceneManager::LoadScene("TournamentScene");
}

// Red earns 3 in matches one and three and Blue 3 in match two, which makes 6 against 3 and one
// winner.
TEST_F(LevelRotation, ThreeMatchTournamentFromTheMenuCrownsTheLeader) {
    for (const char* s : kRandomRollerScenes) world.RegisterScene(s, BuildStandInMatch);
    gMatch = 0;
    Load("menu");
    world.Frame();
    Click("TournamentButton");
    Click("Player2");
    // Declining bots leaves two occupied seats, and that is what keeps each scoreboard at 4.7 s;
    // with four seats it would take 8.7 s and the waiting time below would be too short.
    Click("NeedBotNo");
    Click("TournamentRandom");
    trace.events.clear();
    // The roll, three matches with two-seat scoreboards of 4.7 s, the crowning
    // and the menu button 2 s after it.
    Seconds(4.0 + 3 * 5.0 + 3.0);

    std::vector<std::string> scenes;
    for (const TraceEvent* e : trace.Of("scene")) scenes.push_back(e->Text("name"));
    EXPECT_EQ(scenes, (std::vector<std::string>{kRandomRollerScenes[0], "TournamentScene", kRandomRollerScenes[1],
                                                "TournamentScene", kRandomRollerScenes[2], "TournamentScene"}));
    EXPECT_EQ(PlayerPrefs::GetInt("RedPlayerCount"), 6);
    EXPECT_EQ(PlayerPrefs::GetInt("BluePlayerCount"), 3);
    // The count advances only when the scoreboard passes on to another match. The third board
    // crowns instead, so it stays at 2.
    EXPECT_EQ(PlayerPrefs::GetInt("TournamentLevelCount"), 2);
    EXPECT_TRUE(On("ConfettiRed"));
    EXPECT_FALSE(On("ConfettiBlue"));
    Click("MainMenuButton");
    EXPECT_EQ(Scene(), "menu");
    EXPECT_FALSE(PlayerPrefs::HasKey("RedPlayerCount")) << "the menu ends the tournament";
}

}  // namespace
}  // namespace jv
