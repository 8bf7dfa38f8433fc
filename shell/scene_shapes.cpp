/*
 * Builds the pieces that game scenes are put together from, by creating an object or taking the
 * caller's and attaching renderers, colliders or a body. The functions stack: rectangle and circle
 * looks start from AddLook, blocks and trigger areas from BuildSolid. A round figure takes two
 * calls, one for its body and one for its look. No state is kept between calls.
 */
#include "shell/scene_shapes.h"

#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/engine/animation.h"
#include "platform/physics2d/physics2d.h"
#include "shell/seats.h"

namespace jv {

ShapeRenderer* AddLook(GameObject& o, ShapeRenderer::Shape shape, Color color, int order) {
    auto* r = o.AddComponent<ShapeRenderer>();
    r->shape = shape;
    r->color = color;
    r->sortingOrder = order;
    return r;
}

ShapeRenderer* AddRectLook(GameObject& o, Vector2 size, Color color, int order, Vector2 offset) {
    auto* r = AddLook(o, ShapeRenderer::Shape::Rectangle, color, order);
    r->size = size;
    r->offset = offset;
    return r;
}

ShapeRenderer* AddCircleLook(GameObject& o, float radius, Color color, int order, Vector2 offset) {
    auto* r = AddLook(o, ShapeRenderer::Shape::Circle, color, order);
    r->radius = radius;
    r->offset = offset;
    return r;
}

GameObject* BuildSolid(const std::string& name, Vector2 at, Vector2 size, const std::string& tag, int layer) {
    GameObject* o = CreateObject(name);
    o->tag = tag;
    o->layer = layer;
    o->transform().SetPosition(at);
    auto* box = o->AddComponent<BoxCollider2D>();
    box->size = size;
    box->friction = 0;
    return o;
}

GameObject* BuildBlock(const std::string& name, Vector2 at, Vector2 size, Color color, int layer, int order) {
    GameObject* o = BuildSolid(name, at, size, "Untagged", layer);
    AddRectLook(*o, size, color, order);
    return o;
}

GameObject* BuildTriggerArea(const std::string& name, const std::string& tag, int layer, Vector2 at, Vector2 size,
                             int order) {
    GameObject* o = BuildSolid(name, at, size, tag, layer);
    // BuildSolid has just added this collider, so the lookup finds it.
    o->GetComponent<BoxCollider2D>()->isTrigger = true;
    AddRectLook(*o, size, Color(0, 0, 0, 0), order)->SetEnabled(false);
    return o;
}

GameObject* BuildWalledField(float halfWidth, float halfHeight, Color color, int order) {
    GameObject* wall = CreateObject("Walls");
    // The corners run round from the lower left, and `loop` joins the fourth back to the first, so
    // four points give four sides. Half sizes of 3 and 5 enclose a field 6 wide and 10 high. The
    // collider and the drawn line share the list and so stay in step.
    const std::vector<Vector2> corners = {
        {-halfWidth, -halfHeight}, {halfWidth, -halfHeight}, {halfWidth, halfHeight}, {-halfWidth, halfHeight}};
    auto* edge = wall->AddComponent<EdgeCollider2D>();
    edge->points = corners;
    edge->loop = true;
    auto* look = wall->AddComponent<ShapeRenderer>();
    look->shape = ShapeRenderer::Shape::Line;
    look->points = corners;
    look->loop = true;
    look->lineWidth = 0.25f;
    look->color = color;
    look->sortingOrder = order;
    return wall;
}

void AddRoundFigureBody(GameObject& f, float radius, float mass, float drag) {
    auto* rb = f.AddComponent<Rigidbody2D>();
    rb->SetGravityScale(0);
    rb->SetMass(mass);
    rb->SetDrag(drag);
    // Off-centre contacts would otherwise set the figure spinning.
    rb->SetFreezeRotation(true);
    f.AddComponent<CircleCollider2D>()->radius = radius;
    f.AddComponent<Animation>();
}

ShapeRenderer* AddRoundFigureLook(GameObject& f, int seat, float radius, bool bot, int order) {
    GameObject* lookObject = &f;
    // A child object takes the turn, which leaves the body's own rotation alone. Turning by -90
    // degrees carries the look's up axis (0, 1) onto the figure's right axis (1, 0). The returned
    // renderer then sits on the child, so reach it through the result and not through `f`.
    if (bot) {
        lookObject = CreateObject("Look", &f);
        lookObject->transform().SetLocalRotation(Quaternion::Z(-90));
    }
    auto* look = AddCircleLook(*lookObject, radius, SeatColor(seat), order);
    look->art = ShapeRenderer::Art::Piece;
    look->outlineColor = SeatColor(seat).Scaled(0.45f);
    look->outlineWidth = 0.05f;
    look->seat = seat;
    return look;
}

}  // namespace jv
