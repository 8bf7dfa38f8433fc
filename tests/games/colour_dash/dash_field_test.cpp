// The colour dash's field answers its bots' questions from its own list of
// pieces: every answer must be the physics query's.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "games/colour_dash/dash_field.h"
#include "platform/engine/game_object.h"
#include "platform/physics2d/physics2d.h"
#include "platform/sense/box_list_search.h"
#include "shell/scene_shapes.h"
#include "tests/support/scene_fixture.h"

namespace jv {
namespace {

// The boxes and the ship's hull are put on this layer and the field is built with it, so a mask of
// 1 << kBoxLayer asks for them alone; walls, figures and floor blocks keep the layer they were
// created with.
constexpr int kBoxLayer = 10;

// A walled field with boxes standing on their own, turned ones among them, a
// box on a turned body (a ship), figures on bodies, one of them out of the
// simulation, and floor triggers the queries must pass over.
class DashFieldTest : public test::SceneFixture {
protected:
    // The scene is built inside Load, which runs the lambda and fills `field`; each collider the
    // field should know is handed to it right where it is created, so a piece added here without
    // its Add call would make the two answers differ.
    DashFieldTest() {
        world.RegisterScene("Field", [this] {
            // The floor triggers are never given to the field, so the physics queries have to skip
            // triggers too for the answers to match.
            Physics2D::SetQueriesHitTriggers(false);
            field = std::make_shared<DashField>(kBoxLayer);
            field->AddWalls(BuildWalledField(7, 4.5f, Color::Hex(0x546E7A), 0)->GetComponent<EdgeCollider2D>());
            // Each row is x, y and the turn in degrees.
            const float boxes[][3] = {{-3, 0, 0}, {3, 0, 30}, {0, 2.5f, 45}, {0, -2.5f, 0}, {5.5f, 0, 10}};
            for (const auto& b : boxes) {
                GameObject* o = CreateObject("Box");
                o->layer = kBoxLayer;
                o->transform().SetPosition({b[0], b[1], 0});
                o->transform().SetAngle2D(b[2]);
                auto* box = o->AddComponent<BoxCollider2D>();
                box->size = {0.6f, 0.6f};
                field->AddBox(box);
            }
            GameObject* ship = CreateObject("Ship");
            ship->layer = kBoxLayer;
            ship->transform().SetPosition({-4, 3, 0});
            ship->transform().SetAngle2D(-20);
            ship->AddComponent<Rigidbody2D>()->SetGravityScale(0);
            auto* hull = ship->AddComponent<BoxCollider2D>();
            hull->size = {1.5f, 0.6f};
            field->AddBox(hull);
            const float figures[][2] = {{-5, -3}, {5, 3}, {-1, 1}, {2, -1}};
            for (size_t k = 0; k < std::size(figures); ++k) {
                GameObject* f = CreateObject("Figure" + std::to_string(k));
                f->transform().SetPosition({figures[k][0], figures[k][1], 0});
                auto* rb = f->AddComponent<Rigidbody2D>();
                rb->SetGravityScale(0);
                // The last figure, at (2, -1), is listed in the field like the others but taken
                // out of the simulation, so the sweep also covers a listed collider that physics
                // does not hold.
                rb->SetSimulated(k != 3);
                auto* circle = f->AddComponent<CircleCollider2D>();
                circle->radius = 0.35f;
                field->AddFigure(circle);
            }
            // Seven blocks, with their middles at x = -5.5, -3.5 and so on up to 6.5.
            for (int c = -6; c <= 6; c += 2) {
                GameObject* block = CreateObject("colorBlock");
                block->transform().SetPosition({c + 0.5f, 0.5f, 0});
                auto* area = block->AddComponent<BoxCollider2D>();
                area->isTrigger = true;
                area->size = {0.6f, 0.6f};
            }
        });
        Load("Field");
        Seconds(0.1);
    }
    std::shared_ptr<DashField> field;
};

// Sweeps a grid of 38 by 31 points inside the walls and asks both sides the same questions at
// each: four circles and sixteen rays.
TEST_F(DashFieldTest, EveryAnswerIsThePhysicsQuerys) {
    int found = 0, sensed = 0, near = 0, far = 0;
    for (float x = -6.9f; x < 7; x += 0.37f)
        for (float y = -4.4f; y < 4.5f; y += 0.29f) {
            for (float radius : {0.5f, 1.7f, 3.5f, 8.5f}) {
                const std::vector<Collider2D*> physics = Physics2D::OverlapCircleAll({x, y}, radius, 1 << kBoxLayer);
                const std::vector<Component*> listed = field->Overlap({x, y, 0}, radius, 1 << kBoxLayer);
                // Comparing vectors also compares order, so the field must list its boxes in the
                // sequence the physics query returns them.
                EXPECT_EQ(std::vector<Component*>(physics.begin(), physics.end()), listed)
                    << "circle " << radius << " at " << x << " " << y;
                found += static_cast<int>(listed.size());
                sensed += listed.empty() ? 0 : 1;
            }
            for (int k = 0; k < 16; ++k) {
                // Steps of 22.5 degrees go once round: k = 4 points along +y, k = 15 is 337.5
                // degrees.
                const float a = 22.5f * k * kDeg2Rad;
                const Vector2 ahead{std::cos(a), std::sin(a)};
                const DashField::Ahead seen = field->WallAhead({x, y}, ahead, 2.0f);
                EXPECT_EQ(DashField::PhysicsWallAhead({x, y}, ahead, 2.0f), seen)
                    << "ray from " << x << " " << y << " at " << 22.5f * k;
                near += seen == DashField::Ahead::Near;
                far += seen == DashField::Ahead::Far;
            }
        }
    // Both sides of every line were asked about.
    EXPECT_GT(sensed, 100);
    // `sensed` counts circles that found something and `found` counts the colliders in them, so a
    // larger `found` proves that some circle held at least two, where order matters.
    EXPECT_GT(found, sensed);
    EXPECT_GT(near, 100);
    EXPECT_GT(far, 100);
}

TEST_F(DashFieldTest, AGoneBoxIsNoLongerListedAndOtherLayersGoToThePhysics) {
    GameObject* box = Find("Box");
    ASSERT_NE(box, nullptr);
    // Taken before the box is destroyed, since the place is asked about again afterwards.
    const Vector3 at = box->transform().position();
    ASSERT_EQ(field->Overlap(at, 0.1f, 1 << kBoxLayer).size(), 1u);
    Destroy(box);
    EXPECT_EQ(field->Overlap(at, 0.1f, 1 << kBoxLayer).size(), 1u) << "still in the physics world until it goes";
    Seconds(0.05);
    EXPECT_TRUE(field->Overlap(at, 0.1f, 1 << kBoxLayer).empty());
    // A figure is on another layer: asked for every layer, the field answers as the physics does.
    const std::vector<Collider2D*> all = Physics2D::OverlapCircleAll({-5, -3}, 0.5f);
    EXPECT_EQ(std::vector<Component*>(all.begin(), all.end()), field->Overlap({-5, -3, 0}, 0.5f, LayerMask::kAll));
    // Without this, two empty lists would pass as equal.
    EXPECT_FALSE(all.empty());
}

}  // namespace
}  // namespace jv
