/*
 * Plays the bank and chicken scenes in process, frame by frame, and checks how carriers walk,
 * collide, pick up, deliver and get knocked down, and how bots choose speed and react to
 * obstacles. A test calls Play, which loads the scene and sets the shared controller pointer c,
 * then runs 1.3 s to get past the start at 73/60 s, before which nobody moves. From there it
 * places figures, boxes and cars by hand, steps frames until a state appears, and reads the result
 * from the controller, the carriers and the spawner.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "games/bank/car_spawner.h"
#include "games/bank/money_spawner.h"
#include "games/bank/street_car_script.h"
#include "platform/sense/sense.h"
#include "platform/audio/audio.h"
#include "platform/engine/animation.h"
#include "tests/games/bank/carrier_fixture.h"

namespace jv {
namespace {

class CarrierTest : public test::CarrierFixture {
protected:
    // The backend points at a RecordingAudio that lives in a test body. Clearing it here also
    // covers a body that a failed ASSERT left early, and it happens before the base fixture is
    // torn down.
    ~CarrierTest() override { Audio::SetBackend(nullptr); }

    MoneySpawner* Spawner() const { return world.Find("Main Camera")->GetComponent<MoneySpawner>(); }
    // A money box dropped just in front of a figure: the next step touches it.
    GameObject* BoxAt(Vector2 at, const std::string& name = "TestBox") {
        return world.Instantiate(Spawner()->MoneyBox, {at.x, at.y, 0}, Quaternion::identity(), nullptr, name);
    }
    // A road car of the scene's own kind, standing still or driving.
    GameObject* CarAt(Vector2 at, float angle, float speed) {
        // The car is built from the first template of the left spawner. Its angle sets the driving
        // direction: -90 turns the up axis to the right, so such a car comes in from the left.
        auto* road = world.Find("CarSpawnerLeft")->GetComponent<CarSpawner>();
        GameObject* car = world.Instantiate(road->Car.front(), {at.x, at.y, 0}, Quaternion::Z(angle), nullptr, "TestCar");
        // Speed is set on the new instance, after Instantiate, so the template keeps its own value
        // for the road's other cars. A speed of 0 parks the car.
        car->GetComponent<StreetCarScript>()->Speed = speed;
        return car;
    }
    // A failed ASSERT in here only leaves this helper, and the calling test runs on. A caller that
    // depends on the pickup has to check the carried state itself.
    void PickUpBox(GameObject* figure) {
        BoxAt(figure->transform().position2D() + Vector2{0, 0.6f});
        ASSERT_TRUE(FramesUntil([&] { return Carrier(figure)->IsHaveChikken; }, 0.5));
    }
    // This member hides the free function of the same name inside the tests, so the call needs its
    // test:: prefix to reach the one that takes a controller.
    void HoldEveryone() { test::HoldEveryone(*c); }
};

TEST_F(CarrierTest, ACarKnocksTheFigureDownForOneAndAHalfSecondsAndTheBagIsLost) {
    struct Row {
        bool carrying;
        const char* sound;
    };
    for (const Row& row : {Row{false, "carrier_hit"}, Row{true, "car_crash"}}) {
        SCOPED_TRACE(row.carrying ? "carrying" : "empty-handed");
        // Each row gets its own recorder, so the sound count below starts from zero and covers one
        // knockdown.
        RecordingAudio audio;
        Audio::SetBackend(&audio);
        Play("BankGame", 4, 0);
        Seconds(1.3);
        GameObject* red = Human(0);
        ChikkenPlayer* p = Carrier(red);
        if (row.carrying) {
            PickUpBox(red);
            ASSERT_TRUE(p->HeldItem);
        }
        const std::array<int, 4> scores = c->ColorCount;
        // A car coming in from the left along the figure's row.
        CarAt(red->transform().position2D() - Vector2{1.4f, 0}, -90, 5);
        ASSERT_TRUE(FramesUntil([&] { return !red->activeSelf(); }, 1.0)) << "never knocked down";
        // The 1.5 s are measured from the frame in which the figure was first seen inactive.
        const double downAt = world.time();
        // The figure itself is switched off while it is down, and a separate object, FallenRed, is
        // shown at the same position in its place.
        GameObject* fallen = world.Find("FallenRed");
        ASSERT_NE(fallen, nullptr);
        EXPECT_TRUE(fallen->activeSelf());
        EXPECT_NEAR(Vector2::Distance(fallen->transform().position2D(), red->transform().position2D()), 0, 1e-4);
        EXPECT_EQ(audio.Count(row.sound), 1);
        // One more frame runs before the bag is looked for, so that a destroy requested during the
        // knockdown has been carried out.
        world.Frame();
        EXPECT_FALSE(p->IsHaveChikken);
        EXPECT_FALSE(p->HeldItem) << "the carried bag is destroyed";
        EXPECT_EQ(Living("MoneyBag"), 0) << "nothing is returned to the field";

        // One frame has passed since downAt, so this runs 1.5 - 1/60 - 2/60 = 1.45 s and stops two
        // frames short of 1.5 s. The three frames below then end one frame past it, which pins the
        // recovery to a window of three frames.
        Seconds(1.5 - (world.time() - downAt) - 2.0 / 60);
        EXPECT_FALSE(red->activeSelf()) << "still down just before 1.5 s";
        Seconds(3.0 / 60);
        EXPECT_TRUE(red->activeSelf()) << "up again at 1.5 s";
        EXPECT_FALSE(fallen->activeSelf());
        EXPECT_TRUE(p->IsSMove) << "it plays on from where it fell";
        EXPECT_EQ(c->ColorCount, scores);
    }
}

// The point belongs to the owner of the vault and not to the carrier: Red, seat 0, delivers, and
// the count rises at index 1, Blue.
TEST_F(CarrierTest, ABagCarriedIntoAnotherSeatsVaultCountsForThatSeat) {
    Play("BankGame", 4, 0);
    Seconds(1.3);
    GameObject* red = Human(0);
    PickUpBox(red);
    // Red walks its bag into Blue's vault.
    red->transform().SetPosition2D(world.Find("HomeBlue")->transform().position2D() - Vector2{0, 1.3f});
    // Red stands 1.3 below the vault's centre, so stick up walks it straight in. The delivery
    // shows as the carrying flag dropping.
    input().SetSeatStick(0, {0, 1});
    ASSERT_TRUE(FramesUntil([&] { return !Carrier(red)->IsHaveChikken; }, 2.0)) << "never delivered";
    input().SetSeatStick(0, {0, 0});
    world.Frame();
    EXPECT_EQ(c->ColorCount, (std::array<int, 4>{0, 1, 0, 0}));
    EXPECT_EQ(Living("MoneyBag"), 0);
}

TEST_F(CarrierTest, AHumanWalksByItsStickAndKeepsItsFacingWhenItLetsGo) {
    Play("BankGame", 4, 0);
    GameObject* yellow = Human(3);
    const Vector2 start = yellow->transform().position2D();
    input().SetSeatStick(3, {-1, 0});
    // Play has already run one frame, so this ends at 61/60 s, still before the release at 73/60 s
    // although the stick is held all along.
    Seconds(1.0);
    EXPECT_EQ(yellow->transform().position2D(), start) << "nobody moves before the start";
    // This second ends at 121/60 s, which leaves 48/60 = 0.8 s of walking after the release. The
    // distance should therefore be near 0.8 of MoveSpeed, inside the 0.7 to 1.05 band below.
    Seconds(1.0);
    const float walked = start.x - yellow->transform().position2D().x;
    const float speed = Carrier(yellow)->MoveSpeed;
    EXPECT_GT(walked, speed * 0.7f);
    EXPECT_LT(walked, speed * 1.05f);
    EXPECT_NEAR(yellow->transform().angle2D(), 90, 3) << "stick left: the up axis turns to face left";
    input().SetSeatStick(3, {0, 0});
    const float facing = yellow->transform().angle2D();
    const Vector2 stopped = yellow->transform().position2D();
    Seconds(0.5);
    // Exact equality is meant here: a centred stick must neither turn the figure back to angle 0
    // nor let it drift.
    EXPECT_EQ(yellow->transform().angle2D(), facing);
    EXPECT_EQ(yellow->transform().position2D(), stopped);
}

TEST_F(CarrierTest, TwoFiguresThatMeetArePushedBackFromTheirContact) {
    Play("BankGame", 4, 0);
    Seconds(1.3);
    GameObject* red = Human(0);
    GameObject* yellow = Human(3);
    // Side by side, just overlapping: the next step meets them head-on.
    red->transform().SetPosition2D({-0.35f, -3.0f});
    yellow->transform().SetPosition2D({0.35f, -3.0f});
    // No stick is set for either seat, so the speed along x can only come from the contact. Red
    // stands on the left and has to be thrown further left.
    ASSERT_TRUE(FramesUntil([&] { return red->GetComponent<Rigidbody2D>()->velocity().x < 0; }, 0.2));
    EXPECT_GT(yellow->GetComponent<Rigidbody2D>()->velocity().x, 0) << "each away from the other";
    EXPECT_NEAR(red->GetComponent<Rigidbody2D>()->velocity().x, -yellow->GetComponent<Rigidbody2D>()->velocity().x, 1e-3f)
        << "with the same force";
}

// Samples the speed a bot draws in Sensors, called directly with no frames between, and compares
// it with fractions of MoveSpeed for chasing and for walking home in both scenes.
TEST_F(CarrierTest, BotSpeedsStayInTheirRanges) {
    struct Row {
        const char* scene;
        bool carrying;
        float low, high;
    };
    const Row rows[] = {
        {"BankGame", false, 0.85f, 1.0f},
        {"BankGame", true, 0.85f, 0.95f},
        {"ChikkenGame", false, 0.6f, 0.75f},
        {"ChikkenGame", true, 0.6f, 0.75f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.scene << (row.carrying ? ", walking home" : ", chasing"));
        Play(row.scene, 1, 1);
        Seconds(1.3);
        GameObject* bot = Bot(2);
        ChikkenPlayer* p = Carrier(bot);
        HoldEveryone();
        // A far target, so no step ends on it; the home point is the pen or vault.
        GameObject* target = world.CreateObject("FarTarget");
        target->transform().SetPosition({0, -50, 0});
        // The two extremes start beyond any real speed, so the first sample replaces both.
        float lo = 1e9f, hi = 0;
        for (int i = 0; i < 400; ++i) {
            // All three inputs are set again before each draw. One far object serves as the target
            // in both cases, as Puck when chasing and as HomePoint when carrying.
            p->CheckTarget->Puck = target;
            p->IsHaveChikken = row.carrying;
            p->HomePoint = target;
            p->Sensors();
            lo = std::min(lo, p->lastBotSpeed());
            hi = std::max(hi, p->lastBotSpeed());
        }
        EXPECT_GE(lo, row.low * p->MoveSpeed - 1e-4f);
        EXPECT_LE(hi, row.high * p->MoveSpeed + 1e-4f);
        // The bounds alone would accept a constant speed. For the bank's chase the range is 1.0 -
        // 0.85 = 0.15, so the samples must spread over more than 0.105 of MoveSpeed.
        EXPECT_GT(hi - lo, 0.7f * (row.high - row.low) * p->MoveSpeed) << "drawn afresh across the range";
    }
}

TEST_F(CarrierTest, ABankBotWaitsTreadingForACarItFeelsAhead) {
    Play("BankGame", 1, 1);
    Seconds(1.3);
    HoldEveryone();
    GameObject* blue = Bot(1);
    ChikkenPlayer* p = Carrier(blue);
    Spawner()->SpawnCount = 4;  // no more boxes
    // The loose boxes go, so that the one placed below is the only box the bot can head for.
    for (auto& o : world.objects())
        if (o->CompareTag("Chikken")) world.Destroy(o.get());
    world.Frame();
    // Blue faces the road; its box lies beyond a parked car.
    const Vector2 at = blue->transform().position2D();
    // The box is 2.4 away and the car 1.3, on the same line, so the car stands between Blue and
    // its goal.
    BoxAt(at - Vector2{0, 2.4f});
    GameObject* car = CarAt(at - Vector2{0, 1.3f}, 90, 0);
    blue->transform().SetAngle2D(-90);  // its right axis, the front feeler, points at the box
    world.Frame();  // new bodies reach their places in the physics step
    p->IsSMove = true;
    Seconds(0.6);
    // CanMove is true while the bot stands waiting and false once the car has gone. It marks that
    // something is felt ahead, not that the bot may walk.
    EXPECT_TRUE(p->CanMove);
    EXPECT_NEAR(Vector2::Distance(blue->transform().position2D(), at), 0, 1e-3f) << "it waits";
    EXPECT_NEAR(blue->transform().angle2D(), -90, 1e-3f) << "facing the way it was";
    EXPECT_EQ(blue->GetComponent<Animation>()->currentClip(), "PlayerMoveChikkenAnimation") << "treading on the spot";

    world.Destroy(car);
    Seconds(0.3);
    EXPECT_FALSE(p->CanMove);
    EXPECT_LT(blue->transform().position2D().y, at.y - 0.3f) << "on its way once the car has gone";
}

TEST_F(CarrierTest, AChickenBotChasesPastWhatItsFeelersReport) {
    Play("ChikkenGame", 1, 1);
    Seconds(1.3);
    HoldEveryone();
    GameObject* blue = Bot(1);
    ChikkenPlayer* p = Carrier(blue);
    GameObject* target = world.CreateObject("FarTarget");
    // The target shares Blue's x, so the straight way to it leads through the block.
    target->transform().SetPosition({blue->transform().position().x, -50, 0});
    // Something tagged "car" straight ahead: only the bank waits for it.
    GameObject* block = world.CreateObject("Parked");
    block->tag = "car";
    block->transform().SetPosition(blue->transform().position2D() - Vector2{0, 1.5f});
    block->AddComponent<BoxCollider2D>()->size = {1.5f, 0.5f};
    const float y = blue->transform().position().y;
    p->IsSMove = true;
    for (int i = 0; i < 10; ++i) {
        p->CheckTarget->Puck = target;
        world.Frame();
    }
    // The feeler does report the block, as in the bank, yet the bot has to cover ground all the
    // same.
    EXPECT_TRUE(p->CanMove);
    EXPECT_LT(blue->transform().position().y, y - 0.1f);
}

TEST_F(CarrierTest, TheNextBoxWaitsAFullSpawnTimeAfterAPickup) {
    Play("BankGame", 4, 0);
    // Long after the field filled up: the timer has run far past 0.7 s.
    Seconds(6);
    ASSERT_EQ(LooseItems(), 4);
    ASSERT_GT(Spawner()->SpawnTimer, 3.0f);
    GameObject* green = Human(2);
    GameObject* box = nullptr;
    for (auto& o : world.objects())
        if (o->CompareTag("Chikken") && !o->IsDestroying()) box = o.get();
    // A box carries the name of its spawn point. The name is copied now because the box goes away
    // with the pickup.
    const std::string point = box->name;
    green->transform().SetPosition2D(box->transform().position2D() + Vector2{0, 0.62f});
    ASSERT_TRUE(FramesUntil([&] { return Carrier(green)->IsHaveChikken; }, 0.5));
    const std::int64_t picked = world.frameCount();
    EXPECT_EQ(Spawner()->SpawnCount, 3);
    world.Frame();
    EXPECT_EQ(LooseItems(), 3);
    // Points is searched for the name, since a point taken by a box is missing from it until the
    // box is picked up.
    EXPECT_TRUE(std::any_of(Spawner()->Points.begin(), Spawner()->Points.end(),
                            [&](const Ref<GameObject>& p) { return p && p->name == point; }))
        << "its spawn point is free again";
    ASSERT_TRUE(FramesUntil([&] { return LooseItems() == 4; }, 1.0));
    // 0.7 s at 60 frames a second is 42 frames. The timer stood above 3 s before the pickup, so
    // without a restart at the pickup the new box would come almost at once.
    EXPECT_EQ(world.frameCount() - picked, 42) << "0.7 s after the pickup, not before";
}

}  // namespace
}  // namespace jv
