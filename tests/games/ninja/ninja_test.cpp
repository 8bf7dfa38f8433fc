// The ninja brawl on its real scene: a human's start, the hit rules of parts
// and weapons, the end of the last ninjas together, and rigs that hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>

#include "games/ninja/ninja_game_controller.h"
#include "games/ninja/ninja_scene.h"
#include "games/ninja/ninja_script.h"
#include "games/ninja/object_sense3d.h"
#include "games/ninja/part_script.h"
#include "games/ninja/shurikan_script.h"
#include "games/ninja/woosh_script.h"
#include "platform/engine/game_object.h"
#include "platform/physics3d/physics3d.h"
#include "platform/store/player_prefs.h"
#include "shell/seats.h"
#include "tests/support/scene_fixture.h"

namespace jv {
namespace {

class NinjaTest : public test::SceneFixture {
protected:
    NinjaTest() {
        world.RegisterScene("Ninja", BuildNinjaScene);
        RegisterMatchExits();
    }
    void PlayStarted(int players, int needBot, int cups = 0) {
        StoreSeats(players, needBot, cups);
        Load("Ninja");
        Seconds(1.3);
        ASSERT_TRUE(Controller()->IsStart);
    }
    static NinjaGameController* Controller() { return Find("Main Camera")->GetComponent<NinjaGameController>(); }
    // The seat's ninja in play.
    static NinjaScript* Ninja(int seat) {
        for (auto& p : Controller()->ActivePlayers)
            if (p && p->name == kSeatObjectNames[static_cast<size_t>(seat)]) return p->GetComponent<NinjaScript>();
        return nullptr;
    }
    static GameObject* PartOf(NinjaScript* n, const std::string& name) {
        for (Transform* t : n->transform().children())
            if (t->gameObject().name == name) return &t->gameObject();
        return nullptr;
    }
    // A strike on `part` by `other`, as the physics reports it after a step.
    static Collision StrikeBy(GameObject& part, GameObject& other) {
        Collision c;
        c.gameObject = &other;
        c.collider = other.GetComponent<Collider>();
        c.rigidbody = other.GetComponent<Rigidbody>();
        c.contacts.push_back({part.transform().position() + Vector3{0.2f, 0, 0}, {1, 0, 0}});
        return c;
    }
};

TEST_F(NinjaTest, AnIdleHumanHangsWithoutGravityAndADiagonalPushAloneStartsIt) {
    PlayStarted(2, 0);
    NinjaScript* red = Ninja(0);
    ASSERT_NE(red, nullptr);
    GameObject* head = red->Head.get();
    const Vector3 at = head->transform().position();
    Seconds(10);
    EXPECT_LT((head->transform().position() - at).magnitude(), 1e-3f) << "hangs still";
    EXPECT_FALSE(red->isReady);

    // It takes damage all the same.
    GameObject* hazard = Find("SpikesLeftDown");
    ASSERT_NE(hazard, nullptr);
    GameObject* torso = red->TorsoObject.get();
    torso->GetComponent<PartScript>()->OnCollisionEnter(StrikeBy(*torso, *hazard));
    EXPECT_FLOAT_EQ(red->Health, 100 - 3 * torso->GetComponent<PartScript>()->Damage);

    // Along one axis alone, either axis: nothing.
    for (Vector2 push : {Vector2{1, 0}, Vector2{0, -1}, Vector2{-0.5f, 0}}) {
        input().SetSeatStick(0, push);
        Seconds(0.5);
        EXPECT_FALSE(red->isReady) << push.x << "," << push.y;
        EXPECT_LT((head->transform().position() - at).magnitude(), 1e-3f);
    }
    input().SetSeatStick(0, {0.6f, 0.6f});
    Seconds(0.1);
    EXPECT_TRUE(red->isReady);
    for (auto& r : red->rbArray) EXPECT_TRUE(r->useGravity());
    Seconds(0.5);
    EXPECT_GT(head->transform().position().x - at.x, 0.05f) << "pushed along the stick";
    // Blue, never touched, still hangs.
    EXPECT_FALSE(Ninja(1)->isReady);
    for (auto& r : Ninja(1)->rbArray) EXPECT_FALSE(r->useGravity());
}

// An idle human hangs at the upper left; the bot below it, in the same
// quarter of the arena, with nothing in its sight and the other bots gone,
// must still find it and hurt it rather than drive itself into the wall.
TEST_F(NinjaTest, ABotWithNothingInSightGoesForTheNearestNinjaEvenInItsOwnQuarter) {
    PlayStarted(1, 1);
    NinjaScript* red = Ninja(0);
    NinjaScript* below = nullptr;
    for (int k = 1; k < 4; ++k) {
        const Vector3 at = Ninja(k)->TorsoObject->transform().position();
        if (at.x < 0 && at.y < 0) below = Ninja(k);
    }
    ASSERT_NE(below, nullptr);
    for (int k = 1; k < 4; ++k)
        if (Ninja(k) != below) Ninja(k)->Health = 0;
    ObjectSense3D* sense = below->CheckTarget.get();
    ASSERT_NE(sense, nullptr);
    sense->checkRadius = 0;
    sense->Puck = nullptr;
    below->Puck = nullptr;
    Seconds(0.1);
    GameObject* target = below->Puck.get();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->GetComponentInParent<NinjaScript>(), red);

    float nearest = 1e9f;
    for (int i = 0; i < 20 * 60 && red->Health >= 100; ++i) {
        world.Frame();
        nearest = std::min(nearest, (below->Head->transform().position() - red->TorsoObject->transform().position()).magnitude());
    }
    EXPECT_LT(red->Health, 100) << "struck within 20 s; came within " << nearest;
    EXPECT_LT(std::fabs(below->Head->transform().position().x), 8) << "not pressed against the wall";
}

TEST_F(NinjaTest, PartsTakeDamageFromOtherSeatsWeaponsAndThreefoldFromHazardsOnly) {
    PlayStarted(2, 0);
    NinjaScript* red = Ninja(0);
    NinjaScript* blue = Ninja(1);
    GameObject* redTorso = red->TorsoObject.get();
    GameObject* redHead = red->Head.get();
    GameObject* redSword = red->WeaponObject[0].get();
    GameObject* blueSword = blue->WeaponObject[1].get();
    GameObject* blueHead = blue->Head.get();
    ASSERT_EQ(redSword->tag, "RedTeamWeapon");
    ASSERT_EQ(blueSword->tag, "BlueTeamWeapon");
    struct Case {
        GameObject* part;
        GameObject* by;
        float times;  // of the part's Damage
    };
    const Case cases[] = {
        {redTorso, redSword, 0},         // its own weapon
        {redTorso, redHead, 0},          // its own part
        {redTorso, blueSword, 1},        // another seat's weapon
        {redHead, blueSword, 1},         // each part its own damage
        {redTorso, Find("SawLeft"), 3},  // a hazard
        {redTorso, blueHead, 0},         // another seat's body is no weapon
        {redTorso, Find("Floor"), 0},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.by, nullptr);
        auto* part = c.part->GetComponent<PartScript>();
        GameObject* flash = part->WhiteFlash.get();
        const float before = red->Health;
        part->OnCollisionEnter(StrikeBy(*c.part, *c.by));
        EXPECT_FLOAT_EQ(before - red->Health, c.times * part->Damage) << c.part->name << " by " << c.by->name;
        EXPECT_EQ(flash->activeSelf(), c.times > 0) << c.by->name;
        Seconds(0.35);
        EXPECT_FALSE(flash->activeSelf()) << "the flash lasts 0.3 s";
    }
    EXPECT_FLOAT_EQ(red->HealthBar->transform().localScale().x, red->Health / 100);

    // Weapons: its own never clash; another seat's are pushed away.
    Rigidbody* redSwordBody = redSword->GetComponent<Rigidbody>();
    red->WeaponObject[1]->GetComponent<WooshScript>()->OnCollisionEnter(StrikeBy(*red->WeaponObject[1], *redSword));
    Seconds(0.05);
    EXPECT_LT(redSwordBody->velocity().magnitude(), 0.01f) << "never pushed by its own other weapon";
    blueSword->GetComponent<WooshScript>()->OnCollisionEnter(StrikeBy(*blueSword, *redSword));
    Seconds(0.05);
    EXPECT_GT(redSwordBody->velocity().magnitude(), 0.5f) << "struck by Blue's sword";
}

// Blue goes first, then Red and Green blow up in the same frame: nobody is
// left. The tie's zeros come first; in cups mode the list still scores
// its earlier names (Red, second out of three, earns 2).
TEST_F(NinjaTest, TheLastTwoBlownUpTogetherTieWithZerosAndSingleMatchesListNobody) {
    struct Case {
        int cups;
        std::array<int, 4> points;
        size_t names;
    };
    const Case cases[] = {{0, {0, 0, 0, 0}, 0}, {1, {2, 0, 0, 0}, 3}};
    for (const Case& k : cases) {
        for (int seat = 0; seat < 4; ++seat) PlayerPrefs::SetInt(NewCountKey(seat), 7);
        PlayStarted(3, 0, k.cups);
        Ninja(1)->Health = 0;
        Seconds(0.1);
        ASSERT_EQ(Controller()->ListNumber, 2);
        Ninja(0)->Health = -5;
        Ninja(2)->Health = 0;
        Seconds(0.1);
        NinjaGameController* c = Controller();
        EXPECT_TRUE(c->IsGameOver);
        EXPECT_TRUE(c->GameOverTie->activeSelf()) << k.cups;
        for (int seat = 0; seat < 4; ++seat)
            EXPECT_EQ(PlayerPrefs::GetInt(NewCountKey(seat)), k.points[static_cast<size_t>(seat)])
                << "cups " << k.cups << " seat " << seat;
        EXPECT_EQ(c->Names.size(), k.names);
        if (k.names > 0) {
            EXPECT_EQ(c->Names.front(), "PlayerBlue");
        }
        for (int seat = 0; seat < 4; ++seat) EXPECT_FALSE(c->WinObject[static_cast<size_t>(seat)]->activeSelf());
    }
}

// The scene's boxes stand on every spawn point; an untaken box frees its
// point when its life is over, a taken one at once, and then boxes come
// back one every 3.5 s while at most two are counted.
TEST_F(NinjaTest, BoxesFreeTheirPointsWhenTakenOrExpiredAndComeBackAtMostThreeAtATime) {
    PlayStarted(2, 0);
    NinjaGameController* c = Controller();
    auto boxes = [] { return FindGameObjectsWithTag("Box").size(); };
    const size_t points = c->SpawnPosition.size();
    ASSERT_EQ(boxes(), points);
    EXPECT_TRUE(c->Points.empty()) << "no point is free until its box goes";

    // Red's torso takes the box at the first point: a burst of shurikens.
    GameObject* first = c->SpawnPosition[0].get();
    GameObject* torso = Ninja(0)->TorsoObject.get();
    GameObject* box = nullptr;  // named like its point
    for (GameObject* b : FindGameObjectsWithTag("Box"))
        if (b->name == first->name) box = b;
    ASSERT_NE(box, nullptr);
    box->transform().SetPosition(torso->transform().position());
    Seconds(0.1);
    EXPECT_EQ(boxes(), points - 1);
    int shurikens = 0;  // Red's, so they never hurt Red
    for (GameObject* w : FindGameObjectsWithTag("RedTeamWeapon")) shurikens += w->GetComponent<ShurikanScript>() ? 1 : 0;
    EXPECT_EQ(shurikens, 8);
    ASSERT_EQ(c->Points.size(), 1u);
    EXPECT_EQ(c->Points[0]->name, first->name);

    // Past the boxes' life, the untaken ones are gone and their points free.
    Seconds(9);
    for (int i = 0; i < 25 * 60; ++i) {
        world.Frame();
        ASSERT_LE(boxes(), 3u) << "at " << world.time();
        ASSERT_GE(c->RocketBoxCount, 0);
    }
    EXPECT_GE(boxes(), 1u) << "boxes come back";
    for (GameObject* b : FindGameObjectsWithTag("Box")) {
        bool named = false;
        for (auto& p : c->SpawnPosition) named = named || p->name == b->name;
        EXPECT_TRUE(named) << b->name << " is named after its spawn point";
    }
}

// Where each seat's ninja starts, over a run of seeds: humans keep their
// colour's spot, every bot seat gets each spot the humans left, and in a
// bots-only match Red's own ninja, made a bot, pushes like the others.
TEST_F(NinjaTest, HumansKeepTheirStartsAndTheBotSeatsTurnRoundTheRest) {
    struct BotsOnly {
        explicit BotsOnly(bool on) { SetBotsOnly(on); }
        ~BotsOnly() { SetBotsOnly(false); }
    };
    struct Case {
        int players, needBot;
        bool botsOnly;
        int humans;  // the first seats
    };
    const Case cases[] = {{4, 0, true, 0}, {1, 1, false, 1}, {2, 1, false, 2}, {3, 1, false, 3}};
    auto key = [](Vector3 p) { return std::to_string(std::lround(p.x)) + "," + std::to_string(std::lround(p.y * 2)); };
    for (const Case& c : cases) {
        BotsOnly only(c.botsOnly);
        std::array<Vector3, 4> own{};
        std::array<std::set<std::string>, 4> spots;
        for (unsigned seed = 1; seed <= 24; ++seed) {
            world.random().Seed(seed);
            StoreSeats(c.players, c.needBot, 0);
            Load("Ninja");
            Seconds(0.1);  // the seats are occupied; nobody moves before the start
            std::set<std::string> taken;
            for (int k = 0; k < 4; ++k) {
                const size_t s = static_cast<size_t>(k);
                const Vector3 at = Ninja(k)->TorsoObject->transform().position();
                if (k < c.humans) {
                    if (seed == 1) own[s] = at;
                    EXPECT_LT((at - own[s]).magnitude(), 1e-4f) << c.players << " players, seat " << k;
                }
                spots[s].insert(key(at));
                taken.insert(key(at));
            }
            EXPECT_EQ(taken.size(), 4u) << "a spot each, seed " << seed;
            if (c.botsOnly) {
                Seconds(1.3);
                EXPECT_TRUE(Ninja(0)->IsAiPlayer);
                EXPECT_FLOAT_EQ(Ninja(0)->MoveSpeed, Ninja(1)->MoveSpeed) << "seed " << seed;
            }
        }
        for (int k = c.humans; k < 4; ++k)
            EXPECT_EQ(spots[static_cast<size_t>(k)].size(), static_cast<size_t>(4 - c.humans))
                << c.players << " players, seat " << k;
    }
}

// Four humans pushing hard and changing direction for a minute, and four
// bots striking at each other; nobody may die of it, so the rigs' joints
// and the arena are all that is tested. No part may end up through a wall
// (a sword struck into the wall before or behind once stayed there). The
// bots' pile-ups open a joint wider than the sticks do: only the sticks'
// minute bounds a joint's gap.
TEST_F(NinjaTest, RigsHoldTogetherUnderAMinuteOfHardPushing) {
    struct BotsOnly {
        explicit BotsOnly(bool on) { SetBotsOnly(on); }
        ~BotsOnly() { SetBotsOnly(false); }
    };
    for (bool bots : {false, true}) {
        BotsOnly only(bots);
        PlayStarted(4, 0);
        std::vector<Joint*> joints;
        std::vector<Rigidbody*> bodies;
        for (int k = 0; k < 4; ++k) {
            NinjaScript* n = Ninja(k);
            ASSERT_NE(n, nullptr);
            ASSERT_EQ(n->IsAiPlayer, bots);
            n->Health = 1e9f;
            for (Joint* j : n->gameObject().GetComponentsInChildren<Joint>()) joints.push_back(j);
            for (auto& r : n->rbArray) bodies.push_back(r.get());
        }
        ASSERT_EQ(joints.size(), 4u * 7);
        const Vector2 pushes[] = {{1, 1}, {-1, 0.4f}, {0.3f, -1}, {-1, -1}, {1, -0.2f}, {-0.2f, 1}};
        float worst = 0;
        std::string worstName;
        for (int second = 0; second < 60; ++second) {
            if (!bots)
                for (int k = 0; k < 4; ++k) input().SetSeatStick(k, pushes[(second + k) % 6]);
            for (int f = 0; f < 60; ++f) {
                world.Frame();
                for (Joint* j : joints) {
                    if (j->Separation() > worst) worstName = j->gameObject().name;
                    worst = std::max(worst, j->Separation());
                }
            }
            for (Rigidbody* b : bodies) {
                const Vector3 p = b->position();
                ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << b->gameObject().name;
                ASSERT_LT(std::fabs(p.x), 9.25f) << b->gameObject().name << " at " << second;
                ASSERT_LT(std::fabs(p.y), 5.25f) << b->gameObject().name << " at " << second;
                ASSERT_LT(std::fabs(p.z), 1.45f) << b->gameObject().name << " at " << second;
            }
            for (Joint* j : joints) ASSERT_TRUE(j->isBuilt());
        }
        if (!bots) {
            EXPECT_LT(worst, 0.25f) << worstName;  // under a limb's thickness
        }
    }
}

}  // namespace
}  // namespace jv
