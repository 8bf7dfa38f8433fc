#include "games/soccer/soccer_scene.h"

#include <string>
#include <vector>

#include "games/soccer/ball_script.h"
#include "games/soccer/soccer_game_controller.h"
#include "games/soccer/soccer_player.h"
#include "platform/audio/audio.h"
#include "platform/engine/animation.h"
#include "platform/physics2d/physics2d.h"
#include "platform/render/camera.h"
#include "platform/render/shape_renderer.h"
#include "platform/sense/sense.h"
#include "shell/match_scene.h"
#include "shell/scene_shapes.h"
#include "shell/seats.h"

namespace jv {

namespace {

// The pitch, in world units; the camera shows 19.2 by 10.8.
constexpr float kHalfLength = 8.0f;   // goal line
constexpr float kHalfWidth = 4.4f;    // touch line
constexpr float kMouth = 1.5f;        // half the goal's opening
constexpr float kGoalDepth = 1.0f;
constexpr float kWall = 0.4f;
constexpr float kCornerLeg = 1.2f;

constexpr float kPlayerRadius = 0.38f;
constexpr float kPlayerMass = 0.2f;
constexpr float kPlayerDrag = 4.0f;   // a bump's push dies within a fraction of a second
constexpr float kMoveSpeed = 4.2f;
constexpr float kBotSpeed = 3.6f;     // a little slower than a person, so the bot can be beaten
constexpr float kBallRadius = 0.22f;
// A touch pushes the ball with 5 for one step: 0.1 N s, about 3.5 units/s.
constexpr float kBallMass = 0.03f;
constexpr float kBallDrag = 0.7f;
constexpr float kSenseRadius = 25.0f;  // the whole pitch

// The ball sits on "Bullet": the bots' ray looks through it, their sensor
// looks only at it.
constexpr int kBallLayer = 8;
constexpr int kPitchLayer = 9;

const Color kGrass = Color::Hex(0x43A047), kGrassDark = Color::Hex(0x388E3C);
const Color kChalk = Color::Hex(0xF1F8E9, 0.85f);
const Color kBoard = Color::Hex(0xECEFF1);

// Kick-off spots: Red, Blue (and the bot), Green, Yellow, the ball. Team
// Red plays from the left, team Blue from the right.
constexpr float kSpots[5][2] = {{-3.0f, 1.3f}, {3.0f, 1.3f}, {3.0f, -1.3f}, {-3.0f, -1.3f}, {0, 0}};
constexpr bool kTeamRed[4] = {true, false, false, true};

void Chalk(const std::string& name, Vector2 at, Vector2 size) {
    GameObject* o = CreateObject(name);
    o->transform().SetPosition(at);
    AddRectLook(*o, size, kChalk, -18)->outlineWidth = 0;
}

void BuildPitch() {
    GameObject* grass = CreateObject("Grass");
    AddRectLook(*grass, {2 * (kHalfLength + kGoalDepth + kWall), 2 * (kHalfWidth + kWall)}, kGrass, -22);
    // Mown stripes, one unit wide pairs.
    for (int i = 0; i < 8; ++i) {
        GameObject* s = CreateObject("Stripe" + std::to_string(i));
        s->transform().SetPosition({-kHalfLength + 1.0f + 2.0f * static_cast<float>(i), 0});
        AddRectLook(*s, {1.0f, 2 * kHalfWidth}, kGrassDark, -21)->outlineWidth = 0;
    }
    Chalk("HalfwayLine", {0, 0}, {0.08f, 2 * kHalfWidth});
    GameObject* circle = CreateObject("CentreCircle");
    auto* ring = circle->AddComponent<ShapeRenderer>();
    ring->shape = ShapeRenderer::Shape::Circle;
    ring->radius = 1.5f;
    ring->filled = false;
    ring->lineWidth = 0.08f;
    ring->color = kChalk;
    ring->sortingOrder = -18;
    for (int side : {-1, 1}) {
        const std::string s = side < 0 ? "Left" : "Right";
        float x = side * kHalfLength;
        Chalk("GoalLine" + s, {x, 0}, {0.08f, 2 * kHalfWidth});
        Chalk("BoxFront" + s, {x - side * 2.2f, 0}, {0.08f, 5.0f});
        Chalk("BoxTop" + s, {x - side * 1.1f, 2.5f}, {2.2f, 0.08f});
        Chalk("BoxBottom" + s, {x - side * 1.1f, -2.5f}, {2.2f, 0.08f});
    }
}

void BuildBoards() {
    const float outer = kHalfLength + kGoalDepth + kWall / 2;
    BuildBlock("BoardTop", {0, kHalfWidth + kWall / 2}, {2 * outer + kWall, kWall}, kBoard, kPitchLayer, -5);
    BuildBlock("BoardBottom", {0, -kHalfWidth - kWall / 2}, {2 * outer + kWall, kWall}, kBoard, kPitchLayer, -5);
    const float sideLength = kHalfWidth - kMouth;
    for (int side : {-1, 1}) {
        const std::string s = side < 0 ? "Left" : "Right";
        float x = side * (kHalfLength + kWall / 2);
        BuildBlock("Board" + s + "Up", {x, kMouth + sideLength / 2}, {kWall, sideLength}, kBoard, kPitchLayer, -5);
        BuildBlock("Board" + s + "Down", {x, -kMouth - sideLength / 2}, {kWall, sideLength}, kBoard, kPitchLayer, -5);
    }
    // Cut corners: a ball in a square corner is pinned by whoever runs at it.
    for (int cx : {-1, 1})
        for (int cy : {-1, 1}) {
            GameObject* corner = CreateObject("Corner" + std::to_string((cx + 1) + (cy + 1) / 2));
            corner->layer = kPitchLayer;
            const std::vector<Vector2> pts = {{cx * kHalfLength, cy * kHalfWidth},
                                              {cx * (kHalfLength - kCornerLeg), cy * kHalfWidth},
                                              {cx * kHalfLength, cy * (kHalfWidth - kCornerLeg)}};
            auto* poly = corner->AddComponent<PolygonCollider2D>();
            poly->points = pts;
            poly->friction = 0;
            auto* look = corner->AddComponent<ShapeRenderer>();
            look->shape = ShapeRenderer::Shape::Polygon;
            look->points = pts;
            look->color = kBoard;
            look->sortingOrder = -5;
        }
}

// Red defends the left goal, Blue the right. The back of each net is what
// a bot that has the ball heads for.
void BuildGoal(int side, const std::string& tag, Color team) {
    const std::string s = side < 0 ? "Left" : "Right";
    const float back = side * (kHalfLength + kGoalDepth + kWall / 2);
    GameObject* net = BuildBlock("GoalBack" + s, {back, 0}, {kWall, 2 * kMouth + 2 * kWall}, Color::Hex(0xFAFAFA),
                                 kPitchLayer, -4);
    net->tag = "Finish";
    for (int edge : {-1, 1})
        BuildBlock("GoalSide" + s + (edge < 0 ? "Down" : "Up"),
                   {side * (kHalfLength + kGoalDepth / 2), edge * (kMouth + kWall / 2)}, {kGoalDepth + kWall, kWall},
                   Color::Hex(0xFAFAFA), kPitchLayer, -4);
    GameObject* inside = CreateObject("GoalNet" + s);
    inside->transform().SetPosition({side * (kHalfLength + kGoalDepth / 2), 0});
    auto* look = AddRectLook(*inside, {kGoalDepth, 2 * kMouth}, team.WithAlpha(0.35f), -19);
    look->art = ShapeRenderer::Art::Checker;
    look->outlineWidth = 0;
    // The area sits wholly behind the line: the whole ball must cross it.
    const float inner = kHalfLength + 2 * kBallRadius, outer = kHalfLength + kGoalDepth;
    BuildTriggerArea("Goal" + s, tag, kPitchLayer, {side * (inner + outer) / 2, 0}, {outer - inner, 2 * kMouth});
}

void Ball(GameObject& o, SoccerGameController& controller) {
    o.tag = "Ball";
    o.layer = kBallLayer;
    auto* rb = o.AddComponent<Rigidbody2D>();
    rb->SetGravityScale(0);
    rb->SetMass(kBallMass);
    rb->SetDrag(kBallDrag);
    rb->SetAngularDrag(1.0f);
    rb->SetContinuous(true);
    auto* c = o.AddComponent<CircleCollider2D>();
    c->radius = kBallRadius;
    c->bounciness = 0.6f;
    c->friction = 0.2f;
    o.AddComponent<AudioSource>();
    auto* look = AddCircleLook(o, kBallRadius, Color::Hex(0xFAFAFA), 20);
    look->art = ShapeRenderer::Art::Ball;
    look->outlineColor = Color::Hex(0x212121);
    auto* ball = o.AddComponent<BallScript>();
    ball->SGC = &controller;
}

SoccerPlayer* BuildFootballer(const std::string& name, int seat, Vector2 at, bool bot) {
    GameObject* o = CreateObject(name);
    o->tag = "Player";
    o->transform().SetPosition(at);
    // Humans look up the pitch towards the other goal; the bot faces it with its right side.
    const bool red = kTeamRed[seat];
    o->transform().SetAngle2D(bot ? 180.0f : (red ? -90.0f : 90.0f));
    auto* rb = o->AddComponent<Rigidbody2D>();
    rb->SetGravityScale(0);
    rb->SetMass(kPlayerMass);
    rb->SetDrag(kPlayerDrag);
    rb->SetFreezeRotation(true);
    auto* body = o->AddComponent<CircleCollider2D>();
    body->radius = kPlayerRadius;
    body->bounciness = 0.3f;
    o->AddComponent<AudioSource>();
    o->AddComponent<Animation>();
    auto* look = AddCircleLook(*o, kPlayerRadius, SeatColor(seat), 10);
    look->art = ShapeRenderer::Art::Piece;
    look->seat = seat;
    look->outlineColor = SeatColor(seat).Scaled(0.45f);

    auto* sense = o->AddComponent<Sense>();
    sense->checkRadius = kSenseRadius;
    sense->CheckLayers = 1 << kBallLayer;

    auto* p = o->AddComponent<SoccerPlayer>();
    p->IsAIPlayer = bot;
    p->MoveSpeed = bot ? kBotSpeed : kMoveSpeed;
    p->Ball1 = {"ball_kick1"};
    p->Ball2 = {"ball_kick2"};
    p->Step1 = {"soccer_step_thud1"};
    p->Step2 = {"soccer_step_thud2"};
    p->CheckTarget = sense;
    p->AttackGoal = {red ? kHalfLength + kGoalDepth / 2 : -kHalfLength - kGoalDepth / 2, 0, 0};
    p->HorizontalAxys = std::string("Horizontal") + SeatColorName(seat);
    p->VertivcalAxys = std::string("Vertical") + SeatColorName(seat);
    // The run animation never stops for a ball beyond these.
    p->puckBoundary = {0, 0, 100, 100};

    // The bot's box is the whole pitch: it plays team Blue alone, and a
    // ball at rest in a half it could not enter would end the game. Every
    // seat player has one, so any seat can be driven by the bot's logic.
    GameObject* holder = CreateObject("PlayerBoundaryHolder" + name);
    const Vector2 markers[] = {{0, kHalfWidth - 0.3f}, {0, -kHalfWidth + 0.3f}, {-kHalfLength + 0.3f, 0},
                               {kHalfLength - 0.3f, 0}};
    for (int i = 0; i < 4; ++i)
        CreateObject("Marker" + std::to_string(i), holder)->transform().SetPosition(markers[i]);
    p->PlayerBoundaryHolder = holder;
    return p;
}

}  // namespace

void BuildSoccerScene() {
    World::BuildBatch batch(World::Current());
    LayerMask::SetLayerName(kBallLayer, "Bullet");
    LayerMask::SetLayerName(kPitchLayer, "Pitch");
    Physics2D::SetQueriesHitTriggers(false);

    GameObject* cam = BuildMainCamera(5.4f);
    FitWholeField(*cam, 0.9f);  // the boards stand just inside the 16:9 screen
    cam->GetComponent<Camera>()->background = Color::Hex(0x2E7D32);
    auto* controller = cam->AddComponent<SoccerGameController>();
    GameObject* canvas = BuildCanvas();
    BuildMatchUi(*controller, *canvas, "music_soccer");
    controller->GoalSound = {"goal_cheer"};
    controller->ReferiSound = {"referee_whistle"};
    controller->TimerSound = {"countdown_last"};

    BuildPitch();
    BuildBoards();
    BuildGoal(-1, "RedTeam", SeatColor(0));
    BuildGoal(1, "BlueTeam", SeatColor(1));

    for (int i = 0; i < 5; ++i) controller->KickOffSpots[static_cast<size_t>(i)] = {kSpots[i][0], kSpots[i][1], 0};
    GameObject* ball = CreateObject("BallObject");
    Ball(*ball, *controller);
    ball->transform().SetPosition({0, 0});
    controller->BallObject = ball;

    // Seat order, then the bot: the order callbacks and the trace see them in.
    for (int k = 0; k < 4; ++k) {
        SoccerPlayer* p = BuildFootballer(kSeatObjectNames[static_cast<size_t>(k)], k, {kSpots[k][0], kSpots[k][1]}, false);
        controller->Player[static_cast<size_t>(k)] = &p->gameObject();
        controller->Joystick.push_back(BuildSeatStick(*canvas, k, p->HorizontalAxys, p->VertivcalAxys));
        p->gameObject().SetActive(false);
    }
    SoccerPlayer* bot = BuildFootballer("AiPlayerBlue", 1, {kSpots[1][0], kSpots[1][1]}, true);
    bot->gameObject().SetActive(false);
    controller->AiPlayer = &bot->gameObject();

    // The scoreboard over the pitch: Red's goals, the clock, Blue's goals.
    Text* red = AddSeatLabel(*canvas, "RedGoalsText", "0", {-260, 470, 160, 110}, 96, 0);
    Text* blue = AddSeatLabel(*canvas, "BlueGoalsText", "0", {260, 470, 160, 110}, 96, 1);
    Text* clock = AddLabel(*canvas, "TimerText", "02 : 00", {0, 470, 320, 100}, 72);
    controller->RedGoalsText.push_back(red);
    controller->BlueGoalsText.push_back(blue);
    controller->TimerText.push_back(clock);
    const char* cheer[2] = {"红队进球！", "蓝队进球！"};
    for (int team = 0; team < 2; ++team) {
        Text* g = AddLabel(*canvas, std::string("GoalAnimation") + SeatColorName(team), cheer[team], {0, 220, 1000, 180},
                           120, SeatColor(team));
        g->gameObject().SetActive(false);
        controller->GoalAnimation[static_cast<size_t>(team)] = &g->gameObject();
    }
}

}  // namespace jv
