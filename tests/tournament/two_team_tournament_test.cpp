// The two-team chooser and the two-team scoreboard.

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/animation.h"
#include "platform/store/player_prefs.h"
#include "shell/seats.h"
#include "tests/shell/party_fixture.h"
#include "tournament/tournament_script_vs.h"
#include "tournament/vs_tournament_script.h"

namespace jv {
namespace {

// Indexes the four figures, not the teams: 0 and 3 belong to team Red, 1 and 2 to team Blue.
const char* const kColours[] = {"Red", "Blue", "Green", "Yellow"};

class TwoTeamScoreboard : public test::PartyFixture {
protected:
    TwoTeamScoreboard() { StandIns({"menu", "Match2", "Match3"}); }

    // Team totals and the points of the match just ended (0 team Red, 1 team Blue).
    void Plan(int redTotal, int blueTotal, int redNew, int blueNew, int levelCount) {
        PlayerPrefs::SetInt("PlayerNumers", 4);
        // The team totals use the same keys as the Red and Blue seats of the ordinary scoreboard.
        // No Green or Yellow key is written, which lets the test below check that the board adds
        // none.
        PlayerPrefs::SetInt("RedPlayerCount", redTotal);
        PlayerPrefs::SetInt("BluePlayerCount", blueTotal);
        PlayerPrefs::SetInt("RedNewCount", redNew);
        PlayerPrefs::SetInt("BlueNewCount", blueNew);
        // Deleting the key for 0 keeps a count from an earlier plan from turning a first match
        // into a later one.
        if (levelCount) PlayerPrefs::SetInt("TournamentLevelCount", levelCount);
        else PlayerPrefs::DeleteKey("TournamentLevelCount");
        PlayerPrefs::SetString("Level2name", "Match2");
        PlayerPrefs::SetString("Level3name", "Match3");
    }
    std::string Count(int figure) {
        return Object(std::string("CountText") + kColours[figure])->GetComponent<Text>()->text();
    }
    std::string Clip(int figure) {
        return Object(std::string("Figure") + kColours[figure])->GetComponent<Animation>()->currentClip();
    }
    // Gives the first write only, so a test that plans with a non-zero count would find its own
    // write here instead of the board's.
    double WrittenAt(const std::string& key) const {
        for (const TraceEvent* e : trace.Of("pref"))
            if (e->Text("key") == key) return e->t;
        return -1;
    }
};

// Each team takes one turn, so the board lasts as long as one with two seats: Red at 0.2 s, Blue
// at 2.2 s, the end at 4.7 s. Red goes from 3 to 6, and Blue stays at 0.
TEST_F(TwoTeamScoreboard, RedThenBlueThenTheNextMatchAfterFourPointSevenSeconds) {
    Plan(3, 0, 3, 0, 0);
    Load("TournamentSceneVS");
    const double start = world.time() + 1.0 / 60;
    EXPECT_EQ(Count(0), "3");
    EXPECT_EQ(Count(3), "3") << "both figures of team Red show its total";
    EXPECT_EQ(Count(1), "0");
    // Stops half a second into Red's turn, well before Blue's, so that one team is open and the
    // other still covered.
    Seconds(1.0 / 60 + 0.2 + 0.5);
    EXPECT_FALSE(On("BlackLightRed"));
    EXPECT_FALSE(On("BlackLightYellow"));
    EXPECT_TRUE(On("BlackLightBlue")) << "team Blue is revealed 2 s later";
    EXPECT_EQ(Count(0), "6");
    EXPECT_EQ(Count(3), "6");
    EXPECT_TRUE(On("PlusRed") && On("StarsYellow"));
    EXPECT_EQ(Clip(0).rfind("WinDance", 0), 0u);
    EXPECT_EQ(Clip(3).rfind("WinDance", 0), 0u);
    Seconds(2.0);
    EXPECT_FALSE(On("BlackLightBlue"));
    EXPECT_FALSE(On("BlackLightGreen"));
    EXPECT_FALSE(On("PlusBlue"));
    EXPECT_EQ(Count(1), "0") << "a team that earned nothing keeps its total";
    EXPECT_EQ(Clip(1).rfind("SadAnimation", 0), 0u) << "and sulks on both figures";
    EXPECT_EQ(Clip(2).rfind("SadAnimation", 0), 0u);
    EXPECT_EQ(audio.Count("loser"), 1);
    // Brings the clock to about 5.7 s, a second beyond the end of the board, so the stored totals
    // and the next scene can be checked together.
    Seconds(3.0);
    EXPECT_NEAR(WrittenAt("TournamentLevelCount") - start, 4.7, 1e-6);
    EXPECT_EQ(PlayerPrefs::GetInt("TournamentLevelCount"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("RedPlayerCount"), 6);
    EXPECT_EQ(PlayerPrefs::GetInt("BluePlayerCount"), 0);
    EXPECT_FALSE(PlayerPrefs::HasKey("GreenPlayerCount")) << "only the two team totals";
    EXPECT_FALSE(PlayerPrefs::HasKey("RedNewCount")) << "a drawn next match cannot score these points again";
    EXPECT_EQ(Scene(), "Match2");
}

// After the third match the team or teams on the highest total are crowned.
TEST_F(TwoTeamScoreboard, TheThirdMatchCrownsTheLeadersAndADrawCrownsBoth) {
    // The first four numbers are the totals before the board and the points it still has to add.
    // The second case starts at 3 against 6, gains 3 for Red and ends level, so a board that
    // compared the old totals would crown Blue alone.
    struct Case {
        int red, blue, redNew, blueNew;
        bool redCrowned, blueCrowned;
    } cases[] = {
        {6, 0, 0, 3, true, false},
        {3, 6, 3, 0, true, true},   // 6 : 6
        {0, 0, 0, 0, true, true},   // nobody scored
        {0, 3, 0, 3, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.red + c.redNew) + " : " + std::to_string(c.blue + c.blueNew));
        Plan(c.red, c.blue, c.redNew, c.blueNew, 2);
        Load("TournamentSceneVS");
        // Just past the crowning at 4.7 s but before the menu button at 6.7 s, so the button's
        // absence can be checked first and its arrival after 2 more seconds.
        Seconds(4.8);
        EXPECT_EQ(Scene(), "TournamentSceneVS") << "no fourth match";
        EXPECT_EQ(PlayerPrefs::GetInt("TournamentLevelCount"), 2) << "not advanced after crowning";
        EXPECT_EQ(On("ConfettiRed"), c.redCrowned);
        // A team is crowned on both of its figures, so Yellow must agree with Red, and Green with
        // Blue.
        EXPECT_EQ(On("ConfettiYellow"), c.redCrowned);
        EXPECT_EQ(On("ConfettiBlue"), c.blueCrowned);
        EXPECT_EQ(On("ConfettiGreen"), c.blueCrowned);
        EXPECT_EQ(Clip(3) == "Winner", c.redCrowned);
        EXPECT_EQ(Clip(2) == "Winner", c.blueCrowned);
        EXPECT_FALSE(On("ButtonMenu"));
        Seconds(2.0);
        EXPECT_TRUE(On("ButtonMenu"));
    }
    Click("MainMenuButton");
    EXPECT_EQ(Scene(), "menu");
}

class TwoTeamChooser : public test::PartyFixture {
protected:
    TwoTeamChooser() { StandIns({"TankFlag1", "TankFlag2", "TankFlag3", "Soccer"}); }
    // Stops after the player count because the paths part there: two players still have to answer
    // the bot question, while four can go straight to the entry.
    void Open(const char* players) {
        Load("menu");
        world.Frame();
        Click("TournamentButton");
        Click(players);
    }
    VsTournamentScript& Chooser() { return *Object("VSTournamentCamera")->GetComponent<VsTournamentScript>(); }
    std::string Number(const std::string& button) { return Object(button + "Number")->GetComponent<Text>()->text(); }
};

// With two players the entry is hidden and its black counterpart is shown. With four, the sequence
// 3, 1, 3 also proves that a map may be chosen twice: the repeat moves the label from 1 to 3.
TEST_F(TwoTeamChooser, OnlyFourPlayersReachItAndThreeChoicesStartTheTournament) {
    Open("Player2");
    Click("NeedBotNo");
    EXPECT_FALSE(On("TournamentVSButton"));
    EXPECT_TRUE(On("VSblackButton"));
    Load("menu");
    world.Frame();
    Open("Player4");
    Click("TournamentVSButton");
    // Ends the test if the panel did not open, since the clicks below make sense only on it.
    ASSERT_TRUE(On("VSTournamentCamera"));
    // One choice followed by a clear shows that clearing works while the plan is incomplete, and
    // leaves all three slots free for the choices that follow.
    Click("ChoseTankFlag2");
    Click("ClearLevels");
    EXPECT_EQ(Chooser().GameCount, 0);
    for (const char* b : {"ChoseTankFlag3", "ChoseTankFlag1", "ChoseTankFlag3"}) Click(b);
    EXPECT_EQ(Number("ChoseTankFlag3"), "3") << "the match it was last chosen for";
    Click("ChoseTankFlag2");
    Click("ClearLevels");
    EXPECT_EQ(Chooser().GameCount, 3) << "neither a fourth match nor clearing after the third";
    EXPECT_EQ(PlayerPrefs::GetString("Level2name"), "TankFlag1");
    EXPECT_EQ(PlayerPrefs::GetString("Level3name"), "TankFlag3");
    EXPECT_EQ(PlayerPrefs::GetInt("IsCups"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("IsBigTournament"));
    // The first choice is not among the keys checked above; it shows only as the scene that loads
    // shortly after the third press.
    Seconds(0.15);
    EXPECT_EQ(Scene(), "TankFlag3");
}

}  // namespace
}  // namespace jv
