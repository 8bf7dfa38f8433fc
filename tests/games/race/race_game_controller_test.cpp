#include "games/race/race_game_controller.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "shell/menu_controller.h"
#include "shell/options_intro.h"
#include "tests/games/race/race_fixture.h"

namespace jv {
namespace {

class RaceMatch : public test::RaceFixture {
protected:
    // All three laps, as if driven.
    static void Finish(int seat) {
        for (int lap = 0; lap < 3; ++lap) Lap(seat);
    }
    static bool Moving(int seat) { return CarOf(seat) && CarOf(seat)->IsSMove; }
    static bool Shown(const char* object) {
        GameObject* o = Find(object);
        return o && o->activeSelf();
    }
    int Ads() const { return HostCalls("show_Inter_Ad"); }
};

TEST_F(RaceMatch, SeatsHumanCarsFirstThenBotCars) {
    struct Row {
        int players, needBot;
        const char* seats;  // per seat: h human car, b bot car, . empty
    };
    const Row rows[] = {{1, 0, "hbbb"}, {2, 1, "hhbb"}, {2, 0, "hh.."}, {3, 1, "hhhb"}, {3, 0, "hhh."}, {4, 1, "hhhh"},
                        {0, 1, "...."}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.seats);
        Play(row.players, row.needBot);
        std::vector<GameObject*> expected;
        for (int k = 0; k < 4; ++k) {
            const char kind = row.seats[k];
            EXPECT_EQ(Human(k) != nullptr, kind == 'h') << k;
            EXPECT_EQ(Bot(k) != nullptr, kind == 'b') << k;
            EXPECT_EQ(Find(std::string("Joystick") + SeatColorName(k)) != nullptr, kind == 'h') << k;
            if (kind != '.') expected.push_back(Car(k));
        }
        auto& active = Controller()->ActivePlayers;
        ASSERT_EQ(active.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(active[i].get(), expected[i]) << i;
        Seconds(1.3);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(Moving(k), row.seats[k] != '.') << "released at 1.2 s: " << k;
    }
}

// A single match ends with the first car home: every car stops, nobody
// scores, the end buttons follow 2 s later.
TEST_F(RaceMatch, SingleMatchFirstCarHomeWins) {
    PlayStarted(1, 0);
    Park();
    const int vibrations = OptionsIntro::Instance->vibrateCount;
    Lap(0);
    Lap(0);
    Finish(3);
    EXPECT_TRUE(Shown("WinYellow"));
    EXPECT_FALSE(Shown("WinRed"));
    EXPECT_TRUE(Shown("GameOverPanel"));
    for (int k = 0; k < 4; ++k) EXPECT_FALSE(Moving(k)) << "every car stops, bots too: " << k;
    EXPECT_EQ(Ads(), 1);
    EXPECT_EQ(OptionsIntro::Instance->vibrateCount - vibrations, 1);
    const double end = world.time();
    Seconds(2.1);
    EXPECT_NEAR(ShownAt("GameOverButtons") - end, 2.0, 0.02);
    for (int k = 0; k < 4; ++k) EXPECT_FALSE(PlayerPrefs::HasKey(NewCountKey(k))) << "no points: " << k;
    EXPECT_EQ(world.activeScene().name, "RaceMap1");
    Find("MainMenuButton")->GetComponent<Button>()->Click();
    world.Frame();
    EXPECT_EQ(MenuController::isOpenMap, 4) << "back to the race maps";
    EXPECT_EQ(world.activeScene().name, "menu");
    MenuController::isOpenMap = 0;
}

// In cups mode every car races to the end; the finish order scores.
TEST_F(RaceMatch, CupsModeScoresTheFinishingOrder) {
    struct Row {
        const char* what;
        int players, needBot;
        std::vector<int> order;   // seats, first home first
        std::vector<int> points;  // per seat after the race; -1: left alone
    };
    const Row rows[] = {
        {"one player and three bots", 1, 0, {2, 0, 3, 1}, {2, 0, 3, 1}},
        {"three players, no bots", 3, 0, {1, 2, 0}, {0, 3, 2, -1}},
        {"two players, no bots", 2, 0, {1, 0}, {0, 3, -1, -1}},
        {"two players and two bots", 2, 1, {3, 1, 0, 2}, {1, 2, 0, 3}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        for (int k = 0; k < 4; ++k) PlayerPrefs::SetInt(NewCountKey(k), 7);
        PlayStarted(row.players, row.needBot, /*cups=*/1);
        Park();
        const int adsBefore = Ads();
        for (size_t i = 0; i < row.order.size(); ++i) {
            const int seat = row.order[i];
            Finish(seat);
            EXPECT_FALSE(Moving(seat)) << "stops at the line";
            EXPECT_EQ(Ads() - adsBefore, static_cast<int>(i) + 1) << "an interstitial per car home";
            const bool last = i + 1 == row.order.size();
            EXPECT_EQ(Shown("GameOverPanel"), last);
            if (!last) {
                EXPECT_TRUE(Moving(row.order[i + 1])) << "the others race on";
                Lap(seat);  // a finished car ignores the track
                EXPECT_EQ(CarOf(seat)->Laps, 3);
                Seconds(0.5);
            }
        }
        EXPECT_TRUE(Shown((std::string("Win") + SeatColorName(row.order[0])).c_str()));
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(PlayerPrefs::GetInt(NewCountKey(k)), row.points[k] < 0 ? 7 : row.points[k]) << k;
        EXPECT_TRUE(Controller()->WinMark(row.order[0]));
        const double end = world.time();
        Seconds(2.9);
        EXPECT_EQ(world.activeScene().name, "RaceMap1");
        Seconds(0.2);
        EXPECT_EQ(world.activeScene().name, "TournamentScene") << "3 s after the last car";
        EXPECT_NEAR(world.time() - end, 3.1, 0.02);
    }
}

// The knockout race: at the end of laps 1 and 2 the last car to reach the
// finish explodes, until one of the last two wins.
TEST_F(RaceMatch, KnockoutExplodesTheLastCarOfEachLap) {
    struct Arrival {
        int seat;                // completes a lap
        std::set<int> explodes;  // seats gone after this arrival
    };
    struct Row {
        const char* what;
        int players, needBot;
        std::vector<Arrival> arrivals;
        int winner;
    };
    const Row rows[] = {
        {"two cars: the first home after lap 1 wins", 2, 0, {{1, {0}}}, 1},
        {"three cars", 3, 0, {{0, {}}, {1, {2}}, {1, {0}}}, 1},
        // The third home after lap 1 puts out the fourth, the second after
        // lap 2 the third, and the first of the last two after lap 3 wins.
        {"four cars", 1, 0, {{3, {}}, {0, {}}, {2, {1}}, {2, {}}, {0, {3}}, {0, {2}}}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        PlayStarted(row.players, row.needBot, /*cups=*/0, /*gameMode=*/1);
        Park();
        std::set<int> gone;
        for (size_t i = 0; i < row.arrivals.size(); ++i) {
            const Arrival& a = row.arrivals[i];
            SCOPED_TRACE("arrival " + std::to_string(i));
            ASSERT_TRUE(Car(a.seat));
            Lap(a.seat);
            EXPECT_EQ(Find("Explosion") != nullptr, !a.explodes.empty()) << "where the car was";
            Seconds(1.05);  // the explosion has played and gone
            gone.insert(a.explodes.begin(), a.explodes.end());
            for (int k = 0; k < row.players + (row.players == 1 ? 3 : 0); ++k)
                EXPECT_EQ(Car(k) == nullptr, gone.count(k) == 1) << "seat " << k;
        }
        EXPECT_TRUE(Shown((std::string("Win") + SeatColorName(row.winner)).c_str()));
        EXPECT_EQ(FindGameObjectsWithTag("Player").size(), 1u) << "the winner is alone";
        EXPECT_FALSE(Moving(row.winner)) << "and stopped";
        Seconds(2.0);
        EXPECT_TRUE(Shown("GameOverButtons"));
    }
}

// Only a finished lap is an arrival: a car rocking over the line, or knocked
// back across it, does not use up the stage of the cars still racing.
TEST_F(RaceMatch, KnockoutCountsOnlyFinishedLaps) {
    PlayStarted(1, 0, /*cups=*/0, /*gameMode=*/1);
    Park();
    Lap(0);
    for (int k = 0; k < 4; ++k) Enter(0, "Finish");
    Enter(0, "Track1");
    Enter(0, "Finish");
    Seconds(0.3);
    EXPECT_EQ(Controller()->LastPlayer, 1);
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(Car(k)) << "nobody knocked out: " << k;
    Lap(2);
    Lap(3);  // the third home after lap 1
    Seconds(0.3);
    EXPECT_FALSE(Car(1)) << "the one still out goes";
}

// When the stage of lap 1 counted the leader's second lap, a third car is
// still racing at the end. It stops with the winner and its finish later
// crowns nobody.
TEST_F(RaceMatch, KnockoutRaceEndsOnce) {
    PlayStarted(1, 0, /*cups=*/0, /*gameMode=*/1);
    Park();
    Lap(3);
    Lap(0);
    Lap(3);  // Yellow's second lap ends the stage: Blue goes
    Seconds(0.3);
    ASSERT_FALSE(Car(1));
    Lap(2);
    Lap(3);  // Yellow's third lap wins; Red, the other in the list, goes
    Seconds(0.3);
    EXPECT_TRUE(Shown("WinYellow"));
    EXPECT_FALSE(Car(0));
    ASSERT_TRUE(Car(2)) << "Green was not in the last two";
    EXPECT_FALSE(Moving(2)) << "stops behind the panel";
    const int ads = Ads();
    Controller()->PlayerName = "PlayerGreen";
    Controller()->IGameOver();
    Controller()->CheckPlayer();
    EXPECT_FALSE(Shown("WinGreen"));
    EXPECT_TRUE(Car(2));
    EXPECT_EQ(Ads(), ads);
}

// A tournament needs a place for every car, so a tournament race is a lap
// race whatever the mode says.
TEST_F(RaceMatch, KnockoutModeInATournamentRacesLaps) {
    PlayStarted(2, 0, /*cups=*/1, /*gameMode=*/1);
    Park();
    Lap(0);
    Lap(1);
    Seconds(0.3);
    EXPECT_TRUE(Car(0) && Car(1)) << "nobody knocked out";
    Finish(1);
    Finish(0);
    EXPECT_EQ(PlayerPrefs::GetInt("BlueNewCount"), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("RedNewCount"), 0);
    Seconds(3.1);
    EXPECT_EQ(world.activeScene().name, "TournamentScene");
}

TEST(RacePlacePoints, ByFinishingPlaceAndSeats) {
    struct Row {
        int players, needBot, place, seat, points;
    };
    const Row rows[] = {
        {4, 0, 0, 3, 3}, {4, 0, 3, 0, 0}, {1, 0, 2, 1, 1}, {3, 1, 1, 3, 2},  // four cars
        {3, 0, 1, 2, 2}, {3, 0, 2, 0, 0}, {3, 0, 0, 3, -1}, {3, 0, 3, 1, -1},  // three, no bots
        {2, 0, 0, 1, 3}, {2, 0, 1, 0, 0}, {2, 0, 1, 2, -1}, {2, 0, 2, 0, -1},  // two, no bots
        {0, 0, 0, 0, -1}, {5, 1, 0, 0, -1},
    };
    for (const Row& r : rows)
        EXPECT_EQ(RaceGameController::PlacePoints(r.players, r.needBot, r.place, r.seat), r.points)
            << r.players << " " << r.needBot << " place " << r.place << " seat " << r.seat;
}

}  // namespace
}  // namespace jv
