#pragma once

// Looks and bodies the game scenes are built from, so no scene file carries
// its own copy:
//
//     GameObject* wall = BuildBlock("Wall", {0, 4}, {8, 0.4f}, Color::Hex(0x795548), kArenaLayer);
//     AddCircleLook(*ball, 0.3f, Color::Hex(0xB0BEC5), 5);
//     GameObject* goal = BuildTriggerArea("GoalRed", "RedTeam", kGoalLayer, {0, -5}, {4, 1});
//
// Sorting orders, layers and colours stay with each game: they are its
// scene data.

#include <string>

#include "platform/engine/math.h"
#include "platform/render/shape_renderer.h"

namespace jv {

class GameObject;

// A renderer of `shape` on `o`, with the default outline.
ShapeRenderer* AddLook(GameObject& o, ShapeRenderer::Shape shape, Color color, int order);
ShapeRenderer* AddRectLook(GameObject& o, Vector2 size, Color color, int order, Vector2 offset = {});
ShapeRenderer* AddCircleLook(GameObject& o, float radius, Color color, int order, Vector2 offset = {});

// A solid box at `at`: a frictionless box collider, drawn from its collider
// unless a look is added.
GameObject* BuildSolid(const std::string& name, Vector2 at, Vector2 size, const std::string& tag = "Untagged",
                       int layer = 0);
// A solid box with a rectangle look of the same size.
GameObject* BuildBlock(const std::string& name, Vector2 at, Vector2 size, Color color, int layer = 0, int order = 0);
// An invisible trigger box (its disabled renderer keeps the collider from
// being drawn).
GameObject* BuildTriggerArea(const std::string& name, const std::string& tag, int layer, Vector2 at, Vector2 size,
                             int order = 0);

// "Walls": a closed edge collider round the rectangle of half-size
// (halfWidth, halfHeight), drawn as a line of `color` at `order`.
GameObject* BuildWalledField(float halfWidth, float halfHeight, Color color, int order);

// A round figure seen from above: a body without gravity that never turns,
// its circle collider, and an animation for its clips.
void AddRoundFigureBody(GameObject& f, float radius, float mass, float drag);
// The seat's round look with its marker, drawn at `order`. A human faces
// along its up axis, a bot along its right axis: a bot's look is turned so
// that its eyes still lead.
ShapeRenderer* AddRoundFigureLook(GameObject& f, int seat, float radius, bool bot, int order);

}  // namespace jv
