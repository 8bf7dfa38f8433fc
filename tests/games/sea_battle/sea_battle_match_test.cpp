/*
 * Plays sea battle matches in simulated time and checks firing, scoring, the ship traffic and the
 * end of the match. Most tests go through Play, which stores the seats, loads the scene and
 * silences the ship spawner, so that a test meets just the ships it places itself. The traffic and
 * bot tests load the scene directly because they need the spawner running. A match starts at 1.2 s
 * and ends 60 s later, at 61.2 s, and the waits of 1.3 s and 61.3 s step just past these moments.
 * The last test runs a complete simulation from options and reads its recorded events.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "games/sea_battle/cannon_ball_script.h"
#include "games/sea_battle/sea_battle_controller.h"
#include "games/sea_battle/sea_battle_player.h"
#include "games/sea_battle/sea_battle_scene.h"
#include "games/sea_battle/shark_script.h"
#include "platform/engine/game_object.h"
#include "platform/physics2d/physics2d.h"
#include "platform/store/player_prefs.h"
#include "shell/seats.h"
#include "tests/support/scene_fixture.h"
#include "tests/support/sim_run.h"

namespace jv {
namespace {

class SeaBattleTest : public test::SceneFixture {
protected:
    SeaBattleTest() {
        world.RegisterScene("SeaBattle", BuildSeaBattleScene);
        RegisterMatchExits();
    }
    void Play(int players, int needBot, int cups) {
        StoreSeats(players, needBot, cups);
        // Points from an earlier row would otherwise still be stored, and Points could not tell
        // that a match wrote nothing.
        for (int k = 0; k < 4; ++k) PlayerPrefs::DeleteKey(NewCountKey(k));
        Load("SeaBattle");
        world.Frame();
        c = Find("Main Camera")->GetComponent<SeaBattleController>();
        ASSERT_NE(c, nullptr);
        // No traffic unless a test sails its own ship.
        Find("ShipSpawner")->GetComponent<ShipSpawner>()->CancelInvoke();
    }
    SeaBattlePlayer* Catapult(int seat) const {
        return world.Find(kSeatObjectNames[static_cast<size_t>(seat)])->GetComponent<SeaBattlePlayer>();
    }
    // The component is checked as well as the name, since ships are also named "Ship" plus a seat
    // prefix. Balls already being destroyed are left out.
    int Balls(const std::string& name) const {
        int n = 0;
        for (auto& o : world.objects())
            if (o->name == name && o->GetComponent<CannonBallScript>() && !o->IsDestroying()) ++n;
        return n;
    }
    bool Shown(const std::string& name) const {
        GameObject* o = world.Find(name);
        return o && o->activeSelf();
    }
    std::vector<int> Points() const {
        std::vector<int> p;
        // -1 stands for a key that was not written, which keeps it apart from a stored score of 0.
        for (int k = 0; k < 4; ++k) p.push_back(PlayerPrefs::HasKey(NewCountKey(k)) ? PlayerPrefs::GetInt(NewCountKey(k)) : -1);
        return p;
    }
    // A ship of `colour` standing still `distance` out along Red's sling.
    GameObject* ShipInFrontOfRed(int colour, float distance) {
        ShipSpawner* spawner = Find("ShipSpawner")->GetComponent<ShipSpawner>();
        // The order follows the seats: 0 red, 1 blue, 2 green, 3 yellow.
        const Template ships[4] = {spawner->ShipRed, spawner->ShipBlue, spawner->ShipGreen, spawner->ShipYellow};
        // The muzzle's right axis is the line of fire, so a ship placed along it is hit without
        // any aiming.
        const Transform& muzzle = Catapult(0)->MuzzlePoint->transform();
        return World::Current().Instantiate(ships[colour], muzzle.position() + muzzle.right() * distance,
                                            Quaternion::identity(), nullptr,
                                            std::string("Ship") + kSeatKeyPrefixes[static_cast<size_t>(colour)]);
    }
    SeaBattleController* c = nullptr;
};

TEST_F(SeaBattleTest, AHeldStickFiresOnceAtRelease) {
    Play(4, 0, 0);
    Seconds(1.3);
    ASSERT_TRUE(c->IsStart);
    SeaBattlePlayer* red = Catapult(0);
    // The stick has length 1 (0.36 + 0.64), so its opposite, (0.6, 0.8), can serve directly as the
    // expected direction of flight.
    input().SetSeatStick(0, {-0.6f, -0.8f});
    Seconds(1.0);
    EXPECT_TRUE(red->isFire) << "pushing the stick draws the sling";
    EXPECT_EQ(Balls("ShipRed"), 0) << "nothing flies while the stick is held";
    input().SetSeatStick(0, {0, 0});
    world.Frame();
    EXPECT_EQ(Balls("ShipRed"), 1);
    Seconds(0.1);
    // Pulled back towards the corner, the ball flies the other way.
    for (auto& o : world.objects())
        if (o->name == "ShipRed" && o->GetComponent<CannonBallScript>()) {
            Vector2 v = o->GetComponent<Rigidbody2D>()->velocity();
            // Both vectors have length 1, so the product is the cosine of the angle between them,
            // and 0.95 allows about 18 degrees.
            EXPECT_GT(Vector2::Dot(v.normalized(), {0.6f, 0.8f}), 0.95f) << v.x << ", " << v.y;
        }
    EXPECT_FALSE(red->IsReady);
    EXPECT_FALSE(red->FakeBall->activeSelf());
    // Pushed and let go again while reloading: nothing more.
    input().SetSeatStick(0, {0, -1});
    Seconds(0.5);
    input().SetSeatStick(0, {0, 0});
    Seconds(0.5);
    // The first ball may have gone by now, so the count can be 0 or 1; a second ball would mean
    // that reloading did not block the shot.
    EXPECT_LE(Balls("ShipRed"), 1);
    EXPECT_FALSE(red->IsReady);
    // Reloaded 2 s after the shot, with the ball back in the sling.
    Seconds(1.2);
    EXPECT_TRUE(red->IsReady);
    EXPECT_TRUE(red->FakeBall->activeSelf());
}

TEST_F(SeaBattleTest, AStickHeldAtTheEndFiresOnceAsThePiecesStop) {
    Play(4, 0, 0);
    Seconds(1.3);
    input().SetSeatStick(1, {0.5f, 0.5f});
    // This reaches 60.8 s, shortly before the end, with the stick still held. The next 0.5 s
    // crosses 61.2 s, where the end itself releases the shot.
    Seconds(59.5);
    EXPECT_FALSE(c->IsGameOver);
    EXPECT_EQ(Balls("ShipBlue"), 0);
    Seconds(0.5);
    ASSERT_TRUE(c->IsGameOver);
    EXPECT_EQ(Balls("ShipBlue"), 1);
    Seconds(2.0);
    EXPECT_EQ(Balls("ShipBlue"), 0) << "it dropped into the sea";
}

TEST_F(SeaBattleTest, HitsScoreForTheBallsSeatAndOwnColourCostsAPoint) {
    Play(4, 0, 0);
    Seconds(1.3);
    SeaBattlePlayer* red = Catapult(0);
    struct Shot {
        int shipColour;
        int expectRed;
        const char* label;
    };
    // The scores add up over the four shots. Two ships of Red's own colour take it from 0 to -1
    // and -2, then a blue and a yellow one bring it back to -1 and 0.
    const Shot shots[] = {{0, -1, "-1"}, {0, -2, "-1"}, {1, -1, "+1"}, {3, 0, "+1"}};
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.shipColour);
        while (!red->IsReady) world.Frame();
        GameObject* ship = ShipInFrontOfRed(shot.shipColour, 2.0f);
        // The Ref turns empty when its object is destroyed, so it can be tested after the ship has
        // sunk, when a plain pointer would dangle.
        Ref<GameObject> target(ship);
        red->Fire();
        Seconds(0.5);
        EXPECT_FALSE(target) << "the ship sank";
        EXPECT_EQ(c->ColorCount[0], shot.expectRed);
        bool label = false, wreck = false;
        for (auto& o : world.objects()) {
            if (o->name == "Text" && o->GetComponent<Text>() && o->GetComponent<Text>()->text() == shot.label) label = true;
            if (o->name == "ShipRuin") wreck = true;
        }
        EXPECT_TRUE(label) << shot.label;
        EXPECT_TRUE(wreck);
    }
    EXPECT_EQ(c->ColorCount[1] + c->ColorCount[2] + c->ColorCount[3], 0) << "other seats untouched";
}

TEST_F(SeaBattleTest, AfterTheEndShipsStillSinkButTheScoresStand) {
    Play(4, 0, 0);
    Seconds(61.3);
    ASSERT_TRUE(c->IsGameOver);
    Ref<GameObject> ship(ShipInFrontOfRed(1, 2.0f));
    // Fire is called directly, without the stick, to get a ball flying after the end. The hit
    // still sinks the ship, but Red's score and its text stay at 0.
    Catapult(0)->Fire();
    Seconds(0.5);
    EXPECT_FALSE(ship);
    EXPECT_EQ(c->ColorCount[0], 0);
    EXPECT_EQ(world.Find("ColorTextRed")->GetComponent<Text>()->text(), "0");
}

TEST_F(SeaBattleTest, TheEnd) {
    // A top score of 0 is the tie, in single matches too, even with seats
    // below zero; four seats all below zero still have a winner.
    struct Row {
        int players, cups;
        std::array<int, 4> scores;
        std::vector<std::string> banners;
        std::vector<int> points;
    };
    // The seats nobody plays count with their 0. In the last row Red and Blue have -2 and -1, so
    // the top score is the 0 of an empty seat and the match is a tie. A tie writes 0 for the four
    // seats even in a single match, while a single match with winners writes nothing. In the third
    // row -1 is the best of four negative scores and earns 3.
    const Row rows[] = {
        {4, 0, {0, 0, 0, 0}, {"GameOverTie"}, {0, 0, 0, 0}},
        {4, 0, {-1, 0, -3, 0}, {"GameOverTie"}, {0, 0, 0, 0}},
        {4, 1, {-4, -1, -2, -3}, {"WinBlue"}, {0, 3, 2, 1}},
        {4, 0, {3, 1, 0, 3}, {"WinRed", "WinYellow"}, {-1, -1, -1, -1}},
        {2, 1, {2, -1, 0, 0}, {"WinRed"}, {3, 0, -1, -1}},
        {2, 1, {-2, -1, 0, 0}, {"GameOverTie"}, {0, 0, 0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.players << " players, cups " << row.cups);
        Play(row.players, 0, row.cups);
        Seconds(1.3);
        // The scores are set after the start and nobody fires afterwards, so they stand until the
        // match is judged.
        c->ColorCount = row.scores;
        Seconds(60);
        ASSERT_TRUE(c->IsGameOver);
        // The whole set of banners is compared, so a wrong extra banner fails as well as a missing
        // one.
        std::set<std::string> shown;
        for (const char* b : {"WinRed", "WinBlue", "WinGreen", "WinYellow", "GameOverTie"})
            if (Shown(b)) shown.insert(b);
        EXPECT_EQ(shown, std::set<std::string>(row.banners.begin(), row.banners.end()));
        EXPECT_EQ(Points(), row.points);
        EXPECT_EQ(world.Find("ColorTextRed")->GetComponent<Text>()->text(), std::to_string(row.scores[0]));
    }
}

// With four idle people nothing sinks: over half a match ships set out
// from both sides, sail through the middle past the other side's finish
// area, and leave only at the far end of their own way.
TEST_F(SeaBattleTest, ShipsComeFromBothSidesAndLeaveAtTheirOwnEnd) {
    StoreSeats(4, 0, 0);
    Load("SeaBattle");
    struct Voyage {
        // Through the Ref a voyage can outlast its ship: it turns empty when the ship is gone,
        // while the positions noted before remain.
        Ref<GameObject> ship;
        float fromX = 0, lastX = 0;
        bool middle = false;
    };
    std::vector<Voyage> voyages;
    for (int frame = 0; frame < 30 * 60; ++frame) {
        world.Frame();
        for (auto& o : world.objects()) {
            if (!o->GetComponent<SharkScript>() || o->IsDestroying()) continue;
            bool known = false;
            // The Ref of a ship that is gone gives null, so a new ship at a reused address is not
            // taken for the old one.
            for (const Voyage& v : voyages) known = known || v.ship.get() == o.get();
            if (!known) voyages.push_back({Ref<GameObject>(o.get()), o->transform().position2D().x, 0, false});
        }
        for (Voyage& v : voyages)
            if (GameObject* ship = v.ship.get(); ship && !ship->IsDestroying()) {
                // This is updated while the ship exists, so in the end it holds the last place
                // where the ship was seen.
                v.lastX = ship->transform().position2D().x;
                v.middle = v.middle || std::abs(v.lastX) < 2;
            }
    }
    int through[2] = {0, 0};
    for (const Voyage& v : voyages) {
        SCOPED_TRACE(testing::Message() << "ship from x " << v.fromX);
        // Multiplying by this sign lets one check serve both directions: a ship from the left last
        // seen at 10.5 and one from the right last seen at -10.5 both give 10.5.
        const float side = v.fromX < 0 ? 1.0f : -1.0f;  // the way it sails
        if (v.middle) ++through[v.fromX < 0 ? 0 : 1];
        // Ships still at sea when the 30 s are over have no end to check, but they count as
        // through if they reached the middle.
        if (!v.ship) {
            EXPECT_TRUE(v.middle);
            EXPECT_GT(side * v.lastX, 10.0f) << "it left at the far end";
        }
    }
    EXPECT_GE(through[0], 8) << "ships from the left";
    EXPECT_GE(through[1], 8) << "ships from the right";
}

// One idle person and three bots, over many seeds: the bots score, and
// the wins go round the seats.
TEST_F(SeaBattleTest, BotMatchesEndWithWinnersAcrossTheSeats) {
    std::set<int> winners;
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        // Fixed seeds make the 30 matches differ from each other yet repeat in the same way on the
        // next run.
        world.random().Seed(seed);
        StoreSeats(1, 1, 0);
        Load("SeaBattle");
        c = Find("Main Camera")->GetComponent<SeaBattleController>();
        Seconds(61.3);
        ASSERT_TRUE(c->IsGameOver) << "seed " << seed;
        for (int k = 0; k < 4; ++k)
            if (c->WinObject[k]->activeSelf()) winners.insert(k);
    }
    // A tied match adds no seat and a shared win can add several, so the set is not one entry per
    // match. Two different seats are enough to show that the wins do not stay with one.
    EXPECT_GE(winners.size(), 2u);
}

TEST(SeaBattleRunner, OnePlayerCupsMatchWritesPlacePoints) {
    test::SimRun r = test::RunSim("--scene SeaBattle --set PlayerNumers=1 --set NeedBot=1 --set IsCups=1 --seconds 65");
    ASSERT_EQ(r.status, 0);
    const double over = r.ShownAt("GameOverPanel");
    EXPECT_NEAR(over, 61.2, 0.05) << "60 s from the start at 1.2 s";
    std::vector<int> values;
    for (auto& [key, value] : r.PointWrites()) values.push_back(value);
    ASSERT_GE(values.size(), 4u) << "every seat is written";
    // A match with a winner writes a 3 somewhere, and a tie writes nothing but zeros. Which of the
    // two happens is left open, as the bots' play decides it.
    const bool winner = std::find(values.begin(), values.end(), 3) != values.end();
    const bool tie = std::count(values.begin(), values.end(), 0) == static_cast<long>(values.size());
    EXPECT_TRUE(winner || tie);
    // The scene changes 3 s after the panel, at about 64.2 s, which is why the run lasts 65 s.
    EXPECT_NEAR(r.EventAt("scene", "TournamentScene"), over + 3, 0.02);
}

}  // namespace
}  // namespace jv
