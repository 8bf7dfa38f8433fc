// The 2D queries against plain Box2D answers over a crowded random world:
// b2World::RayCast reporting every fixture, and b2TestOverlap asked of every
// candidate. The queries take short cuts; their answers, order included,
// must be these.
#include <box2d/b2_distance.h>
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/random.h"
#include "platform/engine/transform.h"
#include "platform/physics2d/physics2d.h"

namespace jv {
namespace {

// The collider a fixture belongs to, read from the fixture's user data, or null when nothing is
// stored there. Several fixtures can name the same collider, so callers compare colliders, not
// fixtures, to drop repeats. The const is cast away for the read alone.
Collider2D* Of(const b2Fixture* f) { return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer); }

// The filter shared by the plain answers. The null test has to come first, since the rest reads
// the collider. Masking the layer with 31 keeps the shift inside an int: layer 2 against 0b0110
// gives (6 >> 2) & 1 = 1 and passes, layer 3 gives 0 and is turned away.
bool Counts(const b2Fixture* f, int mask, bool triggers) {
    Collider2D* c = Of(f);
    return c && c->isActiveAndEnabled() && (!f->IsSensor() || triggers) && ((mask >> (c->gameObject().layer & 31)) & 1);
}

// Box2D's own walk: every fixture tested, then turned away or kept.
struct PlainRay : b2RayCastCallback {
    int mask;
    bool triggers, nearest;
    float length;
    std::vector<RaycastHit2D> hits;
    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fraction) override {
        // To Box2D, -1 means go on as if this fixture were not there, so a filtered fixture
        // doesn't shorten the ray for those behind it.
        if (!Counts(f, mask, triggers)) return -1;
        // The distance is the fraction times the length asked for, not a length measured back from
        // the end point, whose rounding could break the bitwise comparison in ExpectSameHits.
        hits.push_back(RaycastHit2D{Of(f), {p.x, p.y}, {n.x, n.y}, fraction * length, fraction});
        // Returning the fraction clips the ray to this hit, so later reports lie no farther away
        // and the last one kept is the nearest. Returning 1 leaves the ray at full length, so
        // farther fixtures are reported too.
        return nearest ? fraction : 1;
    }
};

// Runs the ray through Box2D and returns at most one hit when nearest is set, otherwise one hit
// per collider, nearest first. The direction may have any length but zero, which would divide by
// zero: (0, -2) with distance 10 is scaled by 10 / 2 = 5 and ends 10 below the origin.
std::vector<RaycastHit2D> PlainCast(b2World& w, Vector2 origin, Vector2 direction, float distance, int mask, bool nearest) {
    PlainRay r;
    r.mask = mask;
    r.triggers = Physics2D::queriesHitTriggers();
    r.nearest = nearest;
    r.length = distance;
    Vector2 end = origin + direction * (distance / direction.magnitude());
    w.RayCast(&r, {origin.x, origin.y}, {end.x, end.y});
    if (nearest) {
        if (r.hits.empty()) return {};
        return {r.hits.back()};
    }
    // Box2D reports fixtures in tree order, not by distance. The sort is stable so that hits at
    // equal fractions stay in the order Box2D gave them.
    std::stable_sort(r.hits.begin(), r.hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.fraction < b.fraction; });
    std::vector<RaycastHit2D> out;
    // A collider made of several fixtures can be hit more than once. After the sort its first hit
    // is its nearest, so keeping the first drops the farther ones.
    for (auto& h : r.hits)
        if (std::none_of(out.begin(), out.end(), [&](const RaycastHit2D& o) { return o.collider == h.collider; }))
            out.push_back(h);
    return out;
}

// Gathers the fixtures whose bounds in the tree meet a box. Returning true keeps the walk going;
// false would end it at the first one.
struct PlainBox : b2QueryCallback {
    std::vector<b2Fixture*> found;
    bool ReportFixture(b2Fixture* f) override {
        found.push_back(f);
        return true;
    }
};

// Every fixture the tree finds near the circle (or, for a wide circle, whose
// own bounds come near it), then b2TestOverlap for each.
std::vector<Collider2D*> PlainOverlap(b2World& w, Vector2 point, float radius, int mask) {
    PlainBox q;
    // A radius of zero still gets a box with some extent. Only the search box grows; the circle
    // tested below keeps the radius asked for.
    float r = std::max(radius, 1e-4f);
    b2AABB box{{point.x - r, point.y - r}, {point.x + r, point.y + r}};
    if (radius < 3) {
        w.QueryAABB(&q, box);
    } else {
        // The margin widens the candidate box on each side, so a radius of 5 at the origin
        // searches from -5.05 to 5.05. b2TestOverlap still settles each candidate, so a margin too
        // wide costs time, not correctness.
        box.lowerBound -= b2Vec2(0.05f, 0.05f);
        box.upperBound += b2Vec2(0.05f, 0.05f);
        // A disabled body has no proxies in the tree, and GetAABB(0) needs one, so its fixtures
        // are passed over before their bounds are asked for.
        for (b2Body* b = w.GetBodyList(); b; b = b->GetNext())
            for (b2Fixture* f = b->GetFixtureList(); b->IsEnabled() && f; f = f->GetNext())
                if (b2TestOverlap(f->GetAABB(0), box)) q.found.push_back(f);
    }
    b2CircleShape circle;
    circle.m_radius = radius;
    b2Transform at;
    at.Set({point.x, point.y}, 0);
    std::vector<Collider2D*> out;
    for (b2Fixture* f : q.found) {
        if (!Counts(f, mask, Physics2D::queriesHitTriggers())) continue;
        if (!b2TestOverlap(&circle, 0, f->GetShape(), 0, at, f->GetBody()->GetTransform())) continue;
        if (std::find(out.begin(), out.end(), Of(f)) == out.end()) out.push_back(Of(f));
    }
    // The walk order depends on the tree or the body list, so the answer is put in order of
    // Generation, which the queries must match as well.
    std::sort(out.begin(), out.end(), [](Collider2D* a, Collider2D* b) { return a->Generation() < b->Generation(); });
    return out;
}

// The colliders that contain the point, sorted like PlainOverlap's. The tiny box merely finds
// candidates; TestPoint decides on the exact point.
std::vector<Collider2D*> PlainPoint(b2World& w, Vector2 point, int mask) {
    PlainBox q;
    w.QueryAABB(&q, b2AABB{{point.x - 1e-4f, point.y - 1e-4f}, {point.x + 1e-4f, point.y + 1e-4f}});
    std::vector<Collider2D*> out;
    for (b2Fixture* f : q.found)
        if (Counts(f, mask, Physics2D::queriesHitTriggers()) && f->TestPoint({point.x, point.y}) &&
            std::find(out.begin(), out.end(), Of(f)) == out.end())
            out.push_back(Of(f));
    std::sort(out.begin(), out.end(), [](Collider2D* a, Collider2D* b) { return a->Generation() < b->Generation(); });
    return out;
}

void ExpectSameHits(const std::vector<RaycastHit2D>& got, const std::vector<RaycastHit2D>& want, int query) {
    // A failed ASSERT leaves this function, so the loop can't index past the shorter list. The
    // calling test carries on with its next query.
    ASSERT_EQ(got.size(), want.size()) << "query " << query;
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].collider, want[i].collider) << "query " << query << " hit " << i;
        // Bit for bit: game code compares these with thresholds.
        EXPECT_EQ(got[i].fraction, want[i].fraction) << "query " << query;
        EXPECT_EQ(got[i].distance, want[i].distance) << "query " << query;
        EXPECT_EQ(got[i].point.x, want[i].point.x) << "query " << query;
        EXPECT_EQ(got[i].point.y, want[i].point.y) << "query " << query;
        EXPECT_EQ(got[i].normal.x, want[i].normal.x) << "query " << query;
        EXPECT_EQ(got[i].normal.y, want[i].normal.y) << "query " << query;
    }
}

// Pieces of every shape strewn at random, some moving, some triggers, some off.
void Strew(World& world, RandomGenerator& rng, int count) {
    // Every number comes from the caller's seeded generator, so a given seed and count make the
    // same world again. Braced lists evaluate left to right, which fixes the order of the draws;
    // adding or moving one changes every piece after it.
    auto range = [&](float a, float b) { return rng.Range(a, b); };
    {
        World::BuildBatch batch(world);
        for (int i = 0; i < count; ++i) {
            GameObject* o = world.CreateObject("piece");
            // Layers 0 to 3: the integer Range leaves out its upper end, as its use for list
            // indices further down requires.
            o->layer = rng.Range(0, 4);
            o->transform().SetPosition2D({range(-12, 12), range(-8, 8)});
            o->transform().SetAngle2D(range(0, 360));
            if (i % 7 == 0) o->transform().SetLocalScale({range(0.5f, 2), range(0.5f, 2), 1});
            Collider2D* c = nullptr;
            // The shape goes by i % 5, while scale, trigger, motion and being off go by other
            // remainders, so shapes and traits mix. Since 3 divides 6, each trigger is also a
            // moving piece. Piece 0 is everything at once: a scaled, moving trigger box that is
            // switched off. Piece 23 is an edge that is off and has no rigidbody.
            switch (i % 5) {
                case 0: {
                    auto* box = o->AddComponent<BoxCollider2D>();
                    box->size = {range(0.1f, 3), range(0.1f, 3)};
                    c = box;
                    break;
                }
                case 1: {
                    auto* ball = o->AddComponent<CircleCollider2D>();
                    ball->radius = range(0.05f, 1.5f);
                    c = ball;
                    break;
                }
                case 2: {  // concave: split into triangles
                    auto* poly = o->AddComponent<PolygonCollider2D>();
                    // The point (1, 0.5) dips between the two upper tips, so one ray can enter
                    // this collider twice through different fixtures, the case the dropping of
                    // repeats is for.
                    poly->points = {{0, 0}, {2, 0}, {2, 2}, {1, 0.5f}, {0, 2}};
                    c = poly;
                    break;
                }
                case 3: {
                    auto* edge = o->AddComponent<EdgeCollider2D>();
                    edge->points = {{0, 0}, {range(0.5f, 3), range(-1, 1)}, {range(1, 4), range(1, 3)}};
                    c = edge;
                    break;
                }
                default: {
                    auto* tri = o->AddComponent<PolygonCollider2D>();
                    tri->points = {{0, 0}, {range(0.2f, 2), 0}, {0, range(0.2f, 2)}};
                    c = tri;
                    break;
                }
            }
            c->isTrigger = i % 6 == 0;
            if (i % 3 == 0) {  // moving ones, so fat and tight bounds differ
                auto* rb = o->AddComponent<Rigidbody2D>();
                rb->SetGravityScale(0);
                rb->SetVelocity({range(-4, 4), range(-4, 4)});
            }
            if (i % 23 == 0) c->SetEnabled(false);
        }
    }
    // The batch has ended with its scope before the frames run. The frames give the moving pieces
    // time to travel before the first query.
    world.Frames(20);
}

// Few fixtures (the ray casts look at each leaf) or many (they walk the tree).
class Physics2DQueries : public testing::TestWithParam<int> {};

TEST_P(Physics2DQueries, AnswerAsPlainBox2D) {
    World world;
    RandomGenerator rng(7);
    auto range = [&](float a, float b) { return rng.Range(a, b); };
    Strew(world, rng, GetParam());
    b2World& w = Physics2DSystem::Of(world).world();
    // After the full mask come layer 0 alone, layers 1 and 2, and layer 3, which together cover
    // the layers Strew hands out.
    const int masks[] = {LayerMask::kAll, 1, 0b0110, 0b1000};

    for (int query = 0; query < 3000; ++query) {
        // A static setting, read by PlainCast and PlainOverlap as well, so it must be set before
        // either side is asked. It turns on the same remainder as the mask: triggers are left out
        // exactly when the mask is full.
        Physics2D::SetQueriesHitTriggers(query % 4 != 0);
        const int mask = masks[query % 4];
        Vector2 from{range(-14, 14), range(-10, 10)};
        Vector2 dir{range(-1, 1), range(-1, 1)};
        if (query % 5 == 0) dir = {1, 0};  // along the grid, as bots look
        // Not of unit length, so a query that forgot to normalise the direction would give other
        // fractions and distances.
        if (query % 5 == 1) dir = {0, -range(0.5f, 3)};
        // Too short to normalise reliably. This skips the circle and point checks of the round
        // too.
        if (dir.magnitude() < 1e-3f) continue;
        float distance = query % 3 == 0 ? 1e5f : range(0.5f, 20);
        ExpectSameHits(Physics2D::RaycastAll(from, dir, distance, mask), PlainCast(w, from, dir, distance, mask, false), query);
        RaycastHit2D one = Physics2D::Raycast(from, dir, distance, mask);
        auto want = PlainCast(w, from, dir, distance, mask, true);
        ExpectSameHits(one ? std::vector<RaycastHit2D>{one} : std::vector<RaycastHit2D>{}, want, query);

        // Circles of every size, many of them just touching or just missing a piece.
        float radius = query % 4 == 0 ? range(3, 15) : range(0, 2.5f);
        // Odd rounds swap the random radius for the distance to a randomly chosen body, give or
        // take 0.002, so that rounding at the boundary is put to the test.
        if (query % 2 == 1) {
            b2Body* b = w.GetBodyList();
            for (int skip = rng.Range(0, w.GetBodyCount()); b && skip > 0; --skip) b = b->GetNext();
            if (b && b->GetFixtureList()) {
                b2DistanceInput in;
                b2CircleShape dot;
                // With a point of radius 0 and useRadii set, b2Distance gives the gap to the
                // shape's rounded surface, which is the radius at which a circle just touches. A
                // gap of 1.5 yields a radius from 1.498 to 1.502.
                dot.m_radius = 0;
                in.proxyA.Set(&dot, 0);
                in.proxyB.Set(b->GetFixtureList()->GetShape(), 0);
                in.transformA.Set({from.x, from.y}, 0);
                in.transformB = b->GetTransform();
                in.useRadii = true;
                b2SimplexCache cache;
                // A count of 0 marks the cache as empty; b2Distance would otherwise start from its
                // uninitialised indices.
                cache.count = 0;
                b2DistanceOutput out;
                b2Distance(&out, &cache, &in);
                // When the point lies inside the shape the gap is 0, and the random part could
                // make the radius negative.
                radius = std::max(0.0f, out.distance + range(-2e-3f, 2e-3f));
            }
        }
        EXPECT_EQ(Physics2D::OverlapCircleAll(from, radius, mask), PlainOverlap(w, from, radius, mask))
            << "query " << query << " radius " << radius;
        EXPECT_EQ(Physics2D::OverlapPointAll(from, mask), PlainPoint(w, from, mask)) << "query " << query;
    }
}

INSTANTIATE_TEST_SUITE_P(Crowds, Physics2DQueries, testing::Values(24, 160));

// Tiles edge to edge and stacked, and balls in rows, with rays along the
// seams and through the centres: hits at equal fractions, where Box2D's own
// order decides which fixture the nearest hit names.
TEST(Physics2DQueriesTies, NearestAsPlainBox2D) {
    World world;
    {
        World::BuildBatch batch(world);
        for (int x = 0; x < 6; ++x)
            for (int y = 0; y < 3; ++y) {
                GameObject* o = world.CreateObject("tile");
                // Centres at half units put the tiles' sides on whole coordinates: the block
                // covers x from 0 to 6 and y from 0 to 3.
                o->transform().SetPosition2D({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
                o->AddComponent<BoxCollider2D>()->size = {1, 1};
            }
        for (int k = 0; k < 5; ++k) {
            GameObject* o = world.CreateObject("ball");
            // Centres 0.6 apart with radius 0.3 make neighbours touch, from x = -4 to -1.6. Each
            // twin shares its partner's place, so a ray meets both at the same fraction.
            o->transform().SetPosition2D({static_cast<float>(k) * 0.6f - 4, 1.5f});
            o->AddComponent<CircleCollider2D>()->radius = 0.3f;
            GameObject* twin = world.CreateObject("ball");  // one on top of the other
            twin->transform().SetPosition2D({static_cast<float>(k) * 0.6f - 4, 1.5f});
            twin->AddComponent<CircleCollider2D>()->radius = 0.3f;
        }
    }
    world.Frames(2);
    b2World& w = Physics2DSystem::Of(world).world();
    struct Ray {
        Vector2 from, dir;
    };
    std::vector<Ray> rays;
    // For y = 3 the half-unit ray runs at 3.5, above the tiles and the balls, so a miss is
    // compared as well.
    for (int y = 0; y <= 3; ++y) {  // along the seams, both ways
        rays.push_back({{-6, static_cast<float>(y)}, {1, 0}});
        rays.push_back({{9, static_cast<float>(y)}, {-1, 0}});
        rays.push_back({{-6, static_cast<float>(y) + 0.5f}, {1, 0}});
    }
    for (int x = 0; x <= 6; ++x) {
        rays.push_back({{static_cast<float>(x), 6}, {0, -1}});
        rays.push_back({{static_cast<float>(x), -3}, {0, 1}});
        // From (0, 6) this falls to the corner at (3, 3); starting at x = 4 it passes (7, 3) and
        // stays clear of the tiles.
        rays.push_back({{static_cast<float>(x), 6}, {1, -1}});  // through the corners
    }
    rays.push_back({{-6, 1.5f}, {1, 0}});  // through the balls' centres
    rays.push_back({{-6, 1.8f}, {1, 0}});  // along their tops
    rays.push_back({{-4, 4}, {0, -1}});
    for (size_t i = 0; i < rays.size(); ++i) {
        RaycastHit2D one = Physics2D::Raycast(rays[i].from, rays[i].dir, 100);
        auto want = PlainCast(w, rays[i].from, rays[i].dir, 100, LayerMask::kAll, true);
        ExpectSameHits(one ? std::vector<RaycastHit2D>{one} : std::vector<RaycastHit2D>{}, want, static_cast<int>(i));
    }
}

// Pieces going, coming back, new ones, moved ones and ones turned into
// triggers or out of them between the casts: the nearest hit follows the
// tree as it changes.
TEST(Physics2DQueriesChanges, NearestFollowsTheTree) {
    World world;
    RandomGenerator rng(11);
    auto range = [&](float a, float b) { return rng.Range(a, b); };
    Strew(world, rng, 24);
    b2World& w = Physics2DSystem::Of(world).world();
    std::vector<GameObject*> pieces;
    // Bare pointers into objects the world owns, so a destroyed piece must leave this list before
    // a later round can pick it.
    for (auto& o : world.objects()) pieces.push_back(o.get());
    int query = 0;
    for (int round = 0; round < 40; ++round) {
        GameObject* o = pieces[static_cast<size_t>(rng.Range(0, static_cast<int>(pieces.size())))];
        switch (round % 5) {
            // A piece switched off stays in the list, so a later pick can bring it back.
            case 0: o->SetActive(!o->activeSelf()); break;
            case 1: o->transform().SetPosition2D({range(-12, 12), range(-8, 8)}); break;
            case 3:
                for (Collider2D* c : o->GetComponents<Collider2D>()) {
                    c->isTrigger = !c->isTrigger;
                    c->Refresh();
                }
                break;
            case 2: {
                GameObject* box = world.CreateObject("late");
                box->transform().SetPosition2D({range(-12, 12), range(-8, 8)});
                box->AddComponent<BoxCollider2D>()->size = {range(0.2f, 2), range(0.2f, 2)};
                pieces.push_back(box);
                break;
            }
            default:
                // After Destroy the pointer is only compared, not followed, to find its entry.
                // Each five rounds add one piece and remove one, so the list keeps its size.
                world.Destroy(o);
                pieces.erase(std::find(pieces.begin(), pieces.end(), o));
                break;
        }
        // The change goes through a frame before the casts, and both sides then query the same
        // world. The query number runs on across rounds, skipped casts included, so a failure
        // names one cast.
        world.Frames(1);
        for (int k = 0; k < 40; ++k, ++query) {
            Physics2D::SetQueriesHitTriggers(k % 2 == 0);
            Vector2 from{range(-14, 14), range(-10, 10)};
            Vector2 dir = k % 3 == 0 ? Vector2{1, 0} : k % 3 == 1 ? Vector2{0, -1} : Vector2{range(-1, 1), range(-1, 1)};
            if (dir.magnitude() < 1e-3f) continue;
            RaycastHit2D one = Physics2D::Raycast(from, dir, 1e5f);
            auto want = PlainCast(w, from, dir, 1e5f, LayerMask::kAll, true);
            ExpectSameHits(one ? std::vector<RaycastHit2D>{one} : std::vector<RaycastHit2D>{}, want, query);
        }
    }
}

}  // namespace
}  // namespace jv
