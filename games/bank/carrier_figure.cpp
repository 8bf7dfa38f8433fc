/*
 * Builds the carrier figures of a match and small scene pieces around them. SeatCarriers asks its
 * callback for a setup per figure, has BuildCarrier assemble it, and enters the result in the
 * match's lists. BuildCarrier wires the components to each other by reference and, for the bank
 * game, adds a hit controller with a fallen figure.
 */
#include "games/bank/carrier_figure.h"

#include "games/bank/chikken_player.h"
#include "games/bank/hit_controller.h"
#include "platform/sense/sense.h"
#include "platform/audio/audio.h"
#include "platform/engine/animation.h"
#include "platform/physics2d/physics2d.h"
#include "platform/render/shape_renderer.h"
#include "platform/ui/widgets.h"
#include "shell/destroy_by_time.h"
#include "shell/match_controller.h"
#include "shell/match_scene.h"
#include "shell/scene_shapes.h"
#include "shell/seats.h"

namespace jv {

namespace {
// Shared by the collider, the drawn body and the proportions of the fallen figure, so they change
// together.
constexpr float kFigureRadius = 0.36f;
constexpr float kCarryDistance = 0.5f;  // the carry point, in front of the figure
constexpr float kDrag = 6;              // shoves between figures die out in a fraction of a second

// Builds the lying figure that stands in for a carrier after a hit. It starts inactive and is
// handed to the hit controller.
GameObject* BuildFallen(int seat, const std::string& colour) {
    GameObject* fallen = CreateObject("Fallen" + colour);
    auto* body = AddLook(*fallen, ShapeRenderer::Shape::Capsule, SeatColor(seat).Scaled(0.75f), 9);
    body->size = {kFigureRadius * 3.2f, kFigureRadius * 1.4f};
    body->outlineColor = SeatColor(seat).Scaled(0.4f);
    body->seat = seat;
    // Stars over the head of a figure that was run over.
    for (int i = 0; i < 3; ++i) {
        // The three stars sit at x = -0.3, 0 and 0.3, in the fallen figure's own coordinates.
        GameObject* star = Decor("Daze", {-0.3f + 0.3f * static_cast<float>(i), 0.42f}, fallen);
        AddCircleLook(*star, 0.08f, Color::Hex(0xFFEB3B), 12);
    }
    fallen->AddComponent<AudioSource>();
    fallen->SetActive(false);
    return fallen;
}
}  // namespace

// Calls setup seven times: for seats 0 to 3 to fill Player, then for seats 1 to 3 as bots to fill
// AIPlayer. The order matters, because both lists are read by position: if AIPlayer starts empty,
// seat k's bot is at k - 1.
void SeatCarriers(MatchController& match, GameObject& canvas, const std::function<CarrierSetup(int seat, bool bot)>& setup) {
    for (int k = 0; k < 4; ++k) {
        // Only seat 0 can have a bot in its Player slot, when BotsOnly() holds; it gets no entry
        // in AIPlayer. The other seats get a human figure and a separate bot.
        GameObject* figure = BuildCarrier(setup(k, k == 0 && BotsOnly()));
        match.Player[static_cast<size_t>(k)] = figure;
        auto* p = figure->GetComponent<ChikkenPlayer>();
        // The stick drives the axes named by the figure, so the figure has to be built first.
        match.Joystick.push_back(BuildSeatStick(canvas, k, p->HorizontalAxys, p->VertivcalAxys));
    }
    for (int k = 1; k < 4; ++k) match.AIPlayer.push_back(BuildCarrier(setup(k, true)));
}

void CarrierHitEffect(GameObject& o) {
    o.name = "Hit";
    auto* look = AddCircleLook(o, 0.35f, Color::Hex(0xFFFFFF, 0.7f), 25);
    look->outlineColor = Color::Hex(0xFFD54F);
    look->outlineWidth = 0.06f;
    o.AddComponent<DestroyByTime>()->LifeTime = 0.4f;
}

// With a parent, the position is local to it and the piece moves along with it; without one, it is
// a world position.
GameObject* Decor(const std::string& name, Vector2 at, GameObject* parent) {
    GameObject* o = CreateObject(name, parent);
    if (parent) o->transform().SetLocalPosition({at.x, at.y, 0});
    else o->transform().SetPosition(at);
    return o;
}

void FieldWalls(float halfWidth, float halfHeight) {
    GameObject* walls = CreateObject("FieldWalls");
    auto* edge = walls->AddComponent<EdgeCollider2D>();
    // The corners run from bottom left through bottom right and top right to top left. The loop
    // flag adds the left side, which the four points alone would leave open.
    edge->points = {{-halfWidth, -halfHeight}, {halfWidth, -halfHeight}, {halfWidth, halfHeight}, {-halfWidth, halfHeight}};
    edge->loop = true;
    // Without friction a figure pressed against the wall slides along it.
    edge->friction = 0;
    // Drawn by the field itself.
    walls->AddComponent<ShapeRenderer>()->SetEnabled(false);
}

// Assembles one figure and returns it. The caller chooses the facing, which has to suit the kind
// of figure: a human leads with its up axis, a bot with its right axis.
GameObject* BuildCarrier(const CarrierSetup& s) {
    const std::string colour = SeatColorName(s.seat);
    GameObject* f = CreateObject(s.bot ? "AI" + colour : std::string("Player") + colour);
    f->tag = "Player";
    f->layer = kIgnoreRaycastLayer;
    f->transform().SetPosition(s.at);
    f->transform().SetAngle2D(s.facing);

    auto* p = f->AddComponent<ChikkenPlayer>();
    p->isBankGame = s.bankGame;
    p->IsAIPlayer = s.bot;
    p->MoveSpeed = s.moveSpeed;
    p->HorizontalAxys = "Horizontal" + colour;
    p->VertivcalAxys = "Vertical" + colour;
    p->Hit = CarrierHitEffect;
    p->ChikkenObject = s.carried;
    p->SparkEffect = s.spark;
    p->HomePoint = s.home;
    p->Step1 = {"carrier_step_thud1"};
    p->Step2 = {"carrier_step_thud2"};
    p->ChickenSound = {s.bankGame ? "money_pickup" : "chicken_cluck"};
    p->Source = f->AddComponent<AudioSource>();
    f->AddComponent<Animation>();

    auto* rb = f->AddComponent<Rigidbody2D>();
    rb->SetGravityScale(0);  // seen from above
    // Collisions must not spin the figure, since its heading is also its walking direction.
    rb->SetFreezeRotation(true);
    rb->SetDrag(kDrag);
    auto* body = f->AddComponent<CircleCollider2D>();
    body->radius = kFigureRadius;
    body->friction = 0;

    // A human walks up its up axis, a bot along its right axis: the drawing
    // turns with the way each one leads.
    f->AddComponent<ShapeRenderer>()->SetEnabled(false);
    GameObject* model = CreateObject("Body" + colour, f);
    // Undoes the quarter turn in a bot's facing. A bot that heads up the field has a facing of 90,
    // so its right axis points up; the model's -90 brings the drawing back to 0, the same as a
    // human's.
    if (s.bot) model->transform().SetLocalRotation(Quaternion::Z(-90));
    auto* look = AddCircleLook(*model, kFigureRadius, SeatColor(s.seat), 10);
    look->art = ShapeRenderer::Art::Piece;
    look->outlineColor = SeatColor(s.seat).Scaled(0.45f);
    look->outlineWidth = 0.06f;
    look->seat = s.seat;

    GameObject* carry = CreateObject("CarryPoint" + colour, f);
    // Lies on the leading axis, 0.5 from the centre and so 0.14 beyond the body's edge at 0.36.
    carry->transform().SetLocalPosition(s.bot ? Vector3{kCarryDistance, 0, 0} : Vector3{0, kCarryDistance, 0});
    p->CarryPoint = carry;

    if (s.bot) {
        auto* sense = f->AddComponent<ObjectSense>();
        sense->checkRadius = s.senseRadius;
        // Turns the layer number into a mask with one bit set: layer 9 gives 512.
        sense->CheckLayers = 1 << s.lootLayer;
        p->CheckTarget = sense;
    }

    if (s.bankGame) {
        // Created without a parent, as is the fallen figure, so neither moves or turns with the
        // carrier.
        GameObject* hc = CreateObject("HitController" + std::string(s.bot ? "AI" : "") + colour);
        auto* h = hc->AddComponent<HitController>();
        h->Player = f;
        h->FallenPlayer = BuildFallen(s.seat, (s.bot ? "AI" : "") + colour);
        h->Source = hc->AddComponent<AudioSource>();
        h->HitSound = {"carrier_hit"};
        h->CarHitSound = {"car_crash"};
        // The link goes both ways: the controller holds the figure in Player, and the figure finds
        // its controller here. Outside the bank game this stays unset.
        p->HitControllerObject = hc;
    }
    return f;
}

}  // namespace jv
