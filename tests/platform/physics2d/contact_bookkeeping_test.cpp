#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/physics2d/physics2d.h"

namespace jv {
namespace {

struct Counter : Component {
    std::map<std::string, int> n;
    void OnCollisionEnter2D(const Collision2D& c) override { ++n["enter:" + c.gameObject->name]; }
    void OnCollisionExit2D(const Collision2D& c) override { ++n["exit:" + c.gameObject->name]; }
    void OnTriggerEnter2D(Collider2D& o) override { ++n["tenter:" + o.gameObject().name]; }
    void OnTriggerStay2D(Collider2D& o) override { ++n["tstay:" + o.gameObject().name]; }
    void OnTriggerExit2D(Collider2D& o) override { ++n["texit:" + o.gameObject().name]; }
};

GameObject* StaticBox(World& w, const std::string& name, Vector2 at, Vector2 size, bool trigger = false) {
    World::BuildBatch b(w);
    GameObject* o = w.CreateObject(name);
    o->transform().SetPosition2D(at);
    auto* c = o->AddComponent<BoxCollider2D>();
    c->size = size;
    c->isTrigger = trigger;
    o->AddComponent<Counter>();
    return o;
}

// A dynamic "U" (concave: Box2D gets several triangles) resting on a ground box.
GameObject* DynamicU(World& w, Vector2 at) {
    World::BuildBatch b(w);
    GameObject* o = w.CreateObject("U");
    o->transform().SetPosition2D(at);
    auto* rb = o->AddComponent<Rigidbody2D>();
    rb->SetFreezeRotation(true);
    auto* p = o->AddComponent<PolygonCollider2D>();
    p->points = {{-2, 0}, {2, 0}, {2, 2}, {1, 2}, {1, 0.5f}, {-1, 0.5f}, {-1, 2}, {-2, 2}};
    o->AddComponent<Counter>();
    return o;
}

// One collider pair must give one Enter, however Box2D orders the fixtures.
TEST(ContactBookkeeping, ConcaveColliderOnGroundEntersOncePerPair) {
    int worst = 0;
    for (int dummies = 0; dummies < 12; ++dummies) {
        World w;
        std::vector<GameObject*> junk;
        for (int i = 0; i < dummies; ++i) junk.push_back(StaticBox(w, "junk", {100.0f + 3 * i, 100}, {1, 1}));
        GameObject* ground = StaticBox(w, "Ground", {0, -0.5f}, {20, 1});
        for (auto* j : junk) w.Destroy(j);  // bullets, pickups: proxies get recycled
        w.Frame();
        GameObject* u = DynamicU(w, {0, 0.2f});
        w.RunSeconds(1.0);
        int enters = u->GetComponent<Counter>()->n["enter:Ground"];
        int genters = ground->GetComponent<Counter>()->n["enter:U"];
        EXPECT_EQ(genters, enters) << dummies << " recycled proxies";
        worst = std::max(worst, enters);
    }
    EXPECT_EQ(worst, 1);
}

// Leaving a trigger by being destroyed vs being deactivated.
TEST(ContactBookkeeping, TriggerExitWhenTheOtherIsDestroyed) {
    for (bool destroy : {false, true}) {
        World w;
        GameObject* zone = StaticBox(w, "Zone", {0, 0}, {4, 4}, true);
        GameObject* ball;
        {
            World::BuildBatch b(w);
            ball = w.CreateObject("Ball");
            auto* rb = ball->AddComponent<Rigidbody2D>();
            rb->SetGravityScale(0);
            ball->AddComponent<CircleCollider2D>()->radius = 0.5f;
        }
        w.Frames(6);
        auto& n = zone->GetComponent<Counter>()->n;
        EXPECT_EQ(n["tenter:Ball"], 1);
        if (destroy) w.Destroy(ball);
        else ball->SetActive(false);
        w.Frames(6);
        EXPECT_EQ(n["texit:Ball"], 1) << (destroy ? "destroyed" : "deactivated");
    }
}

// Re-parenting moves a static collider even when the stamps could add up the same.
TEST(ContactBookkeeping, ReparentedStaticColliderFollowsItsTransform) {
    World w;
    GameObject* p1 = w.CreateObject("P1");
    GameObject* p2 = w.CreateObject("P2");
    p1->transform().SetPosition({0, 0, 0});
    p1->transform().SetPosition({0, 0, 0});  // P1 touched twice
    p2->transform().SetPosition({10, 0, 0}); // P2 touched once
    GameObject* wall;
    {
        World::BuildBatch b(w);
        wall = w.CreateObject("Wall", p1);
        wall->AddComponent<BoxCollider2D>();
    }
    w.Frames(3);
    ASSERT_TRUE(Physics2D::OverlapPoint({0, 0}));
    wall->transform().SetParent(&p2->transform(), false);  // now at x = 10
    w.Frames(3);
    EXPECT_NEAR(wall->transform().position().x, 10, 1e-4);
    EXPECT_TRUE(Physics2D::OverlapPoint({10, 0})) << "the collider did not follow its transform";
    EXPECT_FALSE(Physics2D::OverlapPoint({0, 0})) << "the collider is still at the old place";
}

// A shock wave that grows: its trigger collider is re-created on every scale change.
struct Grow : Component {
    void FixedUpdate() override {
        auto s = transform().localScale();
        transform().SetLocalScale({s.x * 1.01f, s.y * 1.01f, 1});
    }
};

TEST(ContactBookkeeping, AGrowingTriggerKeepsWhatIsInsideIt) {
    World w;
    GameObject* wave;
    {
        World::BuildBatch b(w);
        wave = w.CreateObject("Wave");
        auto* c = wave->AddComponent<CircleCollider2D>();
        c->radius = 2;
        c->isTrigger = true;
        wave->AddComponent<Grow>();
    }
    GameObject* tank;
    {
        World::BuildBatch b(w);
        tank = w.CreateObject("Tank");
        auto* rb = tank->AddComponent<Rigidbody2D>();
        rb->SetGravityScale(0);
        tank->AddComponent<CircleCollider2D>()->radius = 0.5f;
        tank->AddComponent<Counter>();
    }
    w.RunSeconds(1.0);  // 50 steps, the tank never leaves the wave
    auto& n = tank->GetComponent<Counter>()->n;
    EXPECT_EQ(n["tenter:Wave"], 1);
    EXPECT_EQ(n["texit:Wave"], 0);
}


// Game code ends contacts from inside their callbacks (a bullet that hits
// destroys itself and its target, a respawn disables the tank's colliders).
// Every such change settles pairs again while the step's pairs are being
// told; none of it may touch a pair the outer loop still holds.
struct EndItAll : Component {
    enum class How { DestroyBoth, DisableBoth, DisableOther } how = How::DestroyBoth;
    int enters = 0, exits = 0;
    void OnCollisionEnter2D(const Collision2D& c) override {
        ++enters;
        switch (how) {
        case How::DestroyBoth:
            World::Current().Destroy(c.gameObject);
            World::Current().Destroy(&gameObject());
            break;
        case How::DisableBoth:
            c.collider->SetEnabled(false);
            c.otherCollider->SetEnabled(false);
            break;
        case How::DisableOther:
            c.gameObject->SetActive(false);
            break;
        }
    }
    void OnCollisionExit2D(const Collision2D&) override { ++exits; }
};

TEST(ContactBookkeeping, CallbacksThatEndTheirOwnContactsLeaveTheLoopSound) {
    for (auto how : {EndItAll::How::DestroyBoth, EndItAll::How::DisableBoth, EndItAll::How::DisableOther}) {
        World w;
        std::vector<Ref<GameObject>> balls;
        // Pairs of balls meeting head-on in the same step, plus a wall each
        // ball of the row also touches: several pairs end in one dispatch.
        StaticBox(w, "Wall", {0, -1.05f}, {40, 1});
        for (int i = 0; i < 6; ++i) {
            for (int side : {-1, 1}) {
                World::BuildBatch b(w);
                GameObject* o = w.CreateObject("Ball");
                o->transform().SetPosition2D({i * 4.0f + side * 0.6f, 0});
                auto* rb = o->AddComponent<Rigidbody2D>();
                rb->SetGravityScale(0);
                rb->SetVelocity({-side * 5.0f, 0});
                o->AddComponent<CircleCollider2D>()->radius = 0.5f;
                o->AddComponent<EndItAll>()->how = how;
                balls.emplace_back(o);
            }
        }
        w.RunSeconds(1.0);
        for (auto& b : balls) {
            if (!b) continue;
            if (auto* e = b->GetComponent<EndItAll>()) {
                EXPECT_LE(e->exits, e->enters);
            }
        }
    }
}

}  // namespace
}  // namespace jv
