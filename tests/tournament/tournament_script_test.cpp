/*
 * Checks the scoreboard between matches, which takes its input from stored preferences: player
 * count, bot flag, new points, running totals, matches counted so far and the names of the next
 * scenes. A case writes them with Plan, loads TournamentScene and steps time through the chain.
 * Seats are revealed 2 s apart starting 0.2 s after the first frame, then the board either loads
 * the next match or crowns the leaders. Plan must come before the load, since the totals are
 * already on show when the scene appears.
 */
#include "tournament/tournament_script.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/render/ui_layout.h"
#include "platform/store/player_prefs.h"
#include "shell/seats.h"
#include "tests/shell/party_fixture.h"

namespace jv {
namespace {

// The index is the seat number, in the same order as the preference keys and the board's Anim
// list. The word completes object names such as "CountTextRed".
const char* const kColours[] = {"Red", "Blue", "Green", "Yellow"};

class Scoreboard : public test::PartyFixture {
protected:
    Scoreboard() { StandIns({"menu", "Match2", "Match3", "Match4", "Match5"}); }

    // A levelCount of 0 writes nothing, so a count left by an earlier case would survive. Cases
    // that loop delete the key themselves.
    void Plan(int players, int needBot, std::array<int, 4> points, std::array<int, 4> totals = {},
              int levelCount = 0, int big = 0) {
        PlayerPrefs::SetInt("PlayerNumers", players);
        PlayerPrefs::SetInt("NeedBot", needBot);
        for (int k = 0; k < 4; ++k) {
            PlayerPrefs::SetInt(NewCountKey(k), points[k]);
            PlayerPrefs::SetInt(PlayerCountKey(k), totals[k]);
        }
        if (levelCount) PlayerPrefs::SetInt("TournamentLevelCount", levelCount);
        PlayerPrefs::SetInt("IsBigTournament", big);
        for (int i = 2; i <= 5; ++i) PlayerPrefs::SetString("Level" + std::to_string(i) + "name", "Match" + std::to_string(i));
    }
    TournamentScript& Board() { return *Object("TournamentScript")->GetComponent<TournamentScript>(); }
    // Game seconds of the first write of `key`, or -1.
    double WrittenAt(const std::string& key) const {
        for (const TraceEvent* e : trace.Of("pref"))
            if (e->Text("key") == key) return e->t;
        return -1;
    }
    std::string Count(int seat) { return Object(std::string("CountText") + kColours[seat])->GetComponent<Text>()->text(); }
};

// The end time is 0.7 s plus 2 s for each revealed seat: 4.7 for two, 6.7 for three, 8.7 for four.
// Bots fill the board to four seats, and a stored count of 1 shows four even without them. Counts
// outside 1 to 4 reveal two seats and then go no further.
TEST_F(Scoreboard, RevealsExactlyTheOccupiedSeatsThenPassesOn) {
    struct Case {
        int players, needBot;
        int revealed;
        double endAt;  // seconds after the scene's first frame; -1: the chain stops
    } cases[] = {
        {2, 0, 2, 4.7}, {2, 1, 4, 8.7}, {3, 0, 3, 6.7}, {3, 1, 4, 8.7},
        {1, 0, 4, 8.7}, {4, 0, 4, 8.7}, {0, 0, 2, -1},  {5, 1, 2, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("players " + std::to_string(c.players) + ", bots " + std::to_string(c.needBot));
        trace.events.clear();
        Plan(c.players, c.needBot, {1, 1, 1, 1});
        PlayerPrefs::DeleteKey("TournamentLevelCount");
        Load("TournamentScene");
        const double start = world.time() + 1.0 / 60;
        // A second after the last seat's turn, before anything could follow it.
        const double looked = 1.0 / 60 + 0.2 + 2.0 * (c.revealed - 1) + 1.0;
        // With three seats this is about 5.2 s: the third seat opened at 4.2 s and the board ends
        // at 6.7 s, so the scene is still there to be inspected.
        Seconds(looked);
        // The black light covers a seat until its turn, so a light that is off means a revealed
        // seat.
        for (int k = 0; k < 4; ++k) EXPECT_EQ(!On(std::string("BlackLight") + kColours[k]), k < c.revealed) << kColours[k];
        Seconds(9.0 - looked);
        if (c.endAt < 0) {
            EXPECT_EQ(WrittenAt("TournamentLevelCount"), -1);
            EXPECT_EQ(Scene(), "TournamentScene");
        } else {
            EXPECT_NEAR(WrittenAt("TournamentLevelCount") - start, c.endAt, 1e-6);
            EXPECT_EQ(PlayerPrefs::GetInt("TournamentLevelCount"), 1);
            EXPECT_EQ(Scene(), "Match2");
        }
    }
}

// The points cover the three outcomes of a turn: a positive value is added and celebrated, zero
// makes the figure sulk, and a negative one neither changes the total nor starts a clip. The
// totals 4, 5, 6, 7 therefore become 7, 5, 6, 9.
TEST_F(Scoreboard, AddsEachSeatsPointsToItsRunningTotal) {
    Plan(4, 0, {3, 0, -1, 2}, {4, 5, 6, 7});
    Load("TournamentScene");
    for (int k = 0; k < 4; ++k) EXPECT_EQ(Count(k), std::to_string(std::array{4, 5, 6, 7}[k]));
    // Red's turn: 0.2 s after the first frame.
    Seconds(0.2 + 1.0 / 60);
    EXPECT_EQ(Count(0), "7");
    EXPECT_TRUE(On("StarsRed"));
    EXPECT_TRUE(On("PlusRed"));
    GameObject* popup = Object("FloatingTextLabel");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetComponent<Text>()->text(), "+3");
    const std::string dance = Board().Anim[0]->currentClip();
    EXPECT_TRUE(dance.rfind("WinDance", 0) == 0 && dance.size() == 9 && dance[8] >= '1' && dance[8] <= '5') << dance;

    Seconds(2.0);  // Blue earned nothing: it sulks and its total stays
    EXPECT_EQ(Count(1), "5");
    EXPECT_FALSE(On("StarsBlue"));
    const std::string sulk = Board().Anim[1]->currentClip();
    EXPECT_TRUE(sulk == "SadAnimation1" || sulk == "SadAnimation2" || sulk == "SadAnimation3") << sulk;
    EXPECT_EQ(audio.Count("loser"), 1);

    Seconds(2.0);  // a negative value is no points at all
    EXPECT_FALSE(On("BlackLightGreen"));
    EXPECT_EQ(Count(2), "6");
    EXPECT_EQ(Board().Anim[2]->currentClip(), "");

    // Yellow's turn comes after the first 2 s, and the other 2.5 s bring the clock to 8.7 s, when
    // the chain ends and the totals are read from the store.
    Seconds(2.0 + 2.5);
    const int stored[] = {7, 5, 6, 9};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(PlayerPrefs::GetInt(PlayerCountKey(k)), stored[k]) << kColours[k];
    // Only Red and Yellow gained points, so the sound plays twice, not once per seat.
    EXPECT_EQ(audio.Count("count_plus"), 2);
    EXPECT_EQ(Object("FloatingTextLabel"), nullptr) << "the popups clean up after themselves";
}

// A stored count of 2 marks the last of three matches and 4 the last of five. Before that the
// count goes up by one and picks the scene: 1 becomes 2 and loads Level2name's successor, Match3.
TEST_F(Scoreboard, LastMatchCrownsTheLeadersOtherwiseTheNextMatchLoads) {
    struct Case {
        int storedCount, big;
        // An empty string stands for a count already past the last match, such as 3 in a
        // three-match tournament. The board then stays up with nobody crowned and the count
        // unchanged.
        const char* next;  // null: crowned
        int countAfter;
    } cases[] = {
        {0, 0, "Match2", 1}, {1, 0, "Match3", 2}, {2, 0, nullptr, 2}, {2, 1, "Match4", 3},
        {3, 1, "Match5", 4}, {4, 1, nullptr, 4},  {3, 0, "", 3},      {5, 1, "", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("after match " + std::to_string(c.storedCount + 1) + ", five-match " + std::to_string(c.big));
        Plan(4, 0, {1, 2, 3, 0}, {}, c.storedCount, c.big);
        if (!c.storedCount) PlayerPrefs::DeleteKey("TournamentLevelCount");
        Load("TournamentScene");
        Seconds(8.7 + 1.0 / 60);
        EXPECT_EQ(PlayerPrefs::GetInt("TournamentLevelCount"), c.countAfter);
        // Null and empty both skip this branch, and null has to be tested before the pointer is
        // read.
        if (c.next && *c.next) {
            EXPECT_EQ(Scene(), c.next);
            continue;
        }
        EXPECT_EQ(Scene(), "TournamentScene");
        const bool crowned = c.next == nullptr;
        EXPECT_EQ(On("ConfettiGreen"), crowned);
        Seconds(2.0);
        EXPECT_EQ(On("ButtonMenu"), crowned);
    }
}

// New points are all zero and the stored count is 2, so the totals alone decide on a final board.
// For 2, 9, 1, 9 the highest is 9, and seats 1 and 3 share the crown.
TEST_F(Scoreboard, EverySeatOnTheHighestTotalIsCrowned) {
    struct Case {
        std::array<int, 4> totals;
        std::vector<int> crowned;
    } cases[] = {
        {{5, 5, 3, 0}, {0, 1}},
        {{2, 9, 1, 9}, {1, 3}},
        {{0, 0, 0, 0}, {0, 1, 2, 3}},  // nobody scored: all four
        {{1, 2, 3, 4}, {3}},
    };
    for (const Case& c : cases) {
        Plan(4, 1, {0, 0, 0, 0}, c.totals, 2);
        Load("TournamentScene");
        // The recorder keeps counting across the cases, hence the difference. One fanfare is
        // expected however many seats win.
        const int fanfares = audio.Count("winner");
        Seconds(8.7 + 1.0 / 60);
        EXPECT_EQ(audio.Count("winner"), fanfares + 1);
        for (int k = 0; k < 4; ++k) {
            const bool won = std::find(c.crowned.begin(), c.crowned.end(), k) != c.crowned.end();
            EXPECT_EQ(On(std::string("Confetti") + kColours[k]), won) << kColours[k];
            EXPECT_EQ(Board().Anim[k]->currentClip() == "Winner", won) << kColours[k];
        }
    }
    Seconds(2.0);
    Click("MainMenuButton");
    EXPECT_EQ(Scene(), "menu");
}

// The comparisons are strict, so boxes that merely touch don't overlap: one from 0 to 10 and one
// starting at 10 give false.
bool Overlap(const PixelRect& a, const PixelRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Waits until the menu button has joined the crowned board, 2 s after the crowning, so that
// everything that might collide is on screen together.
TEST_F(Scoreboard, CrownedBoardKeepsNamesBadgesTotalsAndTheMenuButtonApart) {
    Plan(4, 0, {3, 2, 1, 0}, {}, 2);
    Load("TournamentScene");
    Seconds(8.7 + 2.0 + 0.1);
    ASSERT_TRUE(Shown("ButtonMenu"));
    UiLayout layout(1920, 1080);
    auto rect = [&](const std::string& name) { return layout.Place(*Object(name)->GetComponent<Widget>()); };
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(kColours[k]);
        const std::string c = kColours[k];
        EXPECT_FALSE(Overlap(rect("Name" + c), rect("Stars" + c)));
        EXPECT_FALSE(Overlap(rect("Name" + c), rect("CountText" + c)));
        EXPECT_FALSE(Overlap(rect("Stars" + c), rect("CountText" + c)));
        EXPECT_FALSE(Overlap(rect("Seat" + c), rect("MainMenuButton")));
    }
}

TEST_F(Scoreboard, PointsPopupRisesClearOfTheTotalAndFades) {
    Plan(4, 0, {3, 0, 0, 0});
    Load("TournamentScene");
    Seconds(0.2 + 1.0 / 60);
    GameObject* popup = Object("FloatingTextLabel");
    ASSERT_NE(popup, nullptr);
    Text* label = popup->GetComponent<Text>();
    UiLayout layout(1920, 1080);
    const PixelRect total = layout.Place(*Object("CountTextRed")->GetComponent<Widget>());
    const float startY = layout.Place(*label).y;
    EXPECT_FALSE(Overlap(layout.Place(*label), total)) << "\"+3\" is not written over the total";
    // `label` points into the popup, which removes itself later, so this step has to end within
    // its lifetime. Screen y grows downwards, so a smaller value means it has risen.
    Seconds(0.5);
    EXPECT_LT(layout.Place(*label).y, startY) << "it rises";
    EXPECT_LT(label->color.a, 1.0f) << "and fades";
}

}  // namespace
}  // namespace jv
