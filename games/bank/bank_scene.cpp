#include "games/bank/bank_scene.h"

#include <string>
#include <vector>

#include "games/bank/add_money_count_script.h"
#include "games/bank/bankgame_controller.h"
#include "games/bank/car_horn.h"
#include "games/bank/car_spawner.h"
#include "games/bank/carrier_figure.h"
#include "games/bank/chikken_player.h"
#include "games/bank/money_spawner.h"
#include "games/bank/my_money_script.h"
#include "games/bank/street_car_script.h"
#include "platform/audio/audio.h"
#include "platform/physics2d/physics2d.h"
#include "platform/render/camera.h"
#include "platform/render/shape_renderer.h"
#include "shell/destroy_by_time.h"
#include "shell/match_scene.h"
#include "shell/scene_shapes.h"
#include "shell/seats.h"

namespace jv {

namespace {

// World units; the camera shows 10.8 units top to bottom, 19.2 across.
constexpr float kHalfWidth = 9.6f, kHalfHeight = 5.4f;
constexpr float kRoadHalfHeight = 0.95f;
constexpr float kLaneOffset = 0.48f;          // lane centres either side of the middle line
constexpr float kCarLength = 1.5f, kCarWidth = 0.8f;
constexpr float kCarSpeed = 5.0f;
constexpr float kCarStartX = 12.8f;           // just off the widest view of the field
constexpr float kCarLife = 2 * kCarStartX / kCarSpeed + 0.3f;  // gone once it is off the other side
constexpr float kHornRadius = 1.6f;
constexpr float kVaultWidth = 2.6f, kVaultHeight = 1.5f;
constexpr float kVaultX = 4.5f, kVaultY = 4.55f;
constexpr float kStartY = 3.4f;               // figures start in front of their vaults
constexpr float kMoveSpeed = 3.5f;
constexpr float kBoxRadius = 0.3f;
constexpr float kBagRadius = 0.22f;

constexpr int kLootLayer = 9;  // loose money boxes: what the bots' sensors look for
constexpr int kCarLayer = 10;

// Red bottom-left, Blue top-right, Green top-left, Yellow bottom-right, as
// the seats' sticks sit.
constexpr float kSeatSide[4][2] = {{-1, -1}, {1, 1}, {-1, 1}, {1, -1}};

// Money boxes appear along both kerbs of the road: a carrier whose own side
// is bare crosses for the other side's boxes, through the traffic.
const std::vector<Vector2> kSpawnPoints = {
    {-7.0f, -1.4f}, {-4.2f, -1.4f}, {-1.4f, -1.4f}, {1.4f, -1.4f}, {4.2f, -1.4f}, {7.0f, -1.4f},
    {-7.0f, 1.4f},  {-4.2f, 1.4f},  {-1.4f, 1.4f},  {1.4f, 1.4f},  {4.2f, 1.4f},  {7.0f, 1.4f},
};

void MoneyBox(GameObject& o) {
    o.tag = "Chikken";
    o.layer = kLootLayer;
    // Round to the touch, so a carrier slides around one it cannot take.
    auto* c = o.AddComponent<CircleCollider2D>();
    c->radius = kBoxRadius;
    auto* look = AddRectLook(o, {0.6f, 0.5f}, Color::Hex(0xC68642), 8);
    look->art = ShapeRenderer::Art::Crate;
    look->cornerRadius = 0.05f;
    AddRectLook(*CreateObject("Band", &o), {0.14f, 0.52f}, Color::Hex(0xFFD54F), 9);
}

void MoneyBag(GameObject& o) {
    o.name = "MoneyBag";
    o.layer = kIgnoreRaycastLayer;
    auto* c = o.AddComponent<CircleCollider2D>();
    c->radius = kBagRadius;
    AddCircleLook(o, kBagRadius, Color::Hex(0xFFCA28), 11)->outlineColor = Color::Hex(0xA1887F);
    AddCircleLook(*Decor("Knot", {0, kBagRadius}, &o), 0.07f, Color::Hex(0x8D6E63), 12);
    o.AddComponent<MyMoneyScript>();
}

void Spark(GameObject& o) {
    o.name = "Spark";
    auto* look = AddLook(o, ShapeRenderer::Shape::Polygon, Color::Hex(0xFFF176, 0.9f), 24);
    look->points = {{0, 0.45f}, {0.12f, 0.12f}, {0.45f, 0}, {0.12f, -0.12f},
                    {0, -0.45f}, {-0.12f, -0.12f}, {-0.45f, 0}, {-0.12f, 0.12f}};
    o.AddComponent<DestroyByTime>()->LifeTime = 0.35f;
}

void StreetCar(GameObject& o, uint32_t paint) {
    o.tag = "car";
    o.layer = kCarLayer;
    auto* rb = o.AddComponent<Rigidbody2D>();
    rb->SetBodyType(RigidbodyType2D::Kinematic);  // moved by its script; nothing pushes it
    rb->SetGravityScale(0);
    auto* box = o.AddComponent<BoxCollider2D>();
    box->size = {kCarWidth, kCarLength};
    // Where the car honks at a carrier; queries never see it.
    GameObject* horn = CreateObject("HornArea", &o);
    horn->tag = "car";
    horn->layer = kCarLayer;
    auto* area = horn->AddComponent<CircleCollider2D>();
    area->isTrigger = true;
    area->radius = kHornRadius;
    horn->AddComponent<ShapeRenderer>()->SetEnabled(false);

    AddRectLook(o, {kCarWidth, kCarLength}, Color::Hex(paint), 15)->cornerRadius = 0.18f;
    AddRectLook(*Decor("Windscreen", {0, 0.3f}, &o), {kCarWidth - 0.18f, 0.3f}, Color::Hex(0xB3E5FC), 16);
    for (float side : {-1.0f, 1.0f})
        AddCircleLook(*Decor("Headlight", {side * 0.26f, kCarLength / 2 - 0.06f}, &o), 0.08f, Color::Hex(0xFFF9C4), 16);

    o.AddComponent<StreetCarScript>()->Speed = kCarSpeed;
    auto* honk = o.AddComponent<CarHorn>();
    honk->HornSound = {"car_horn1"};
    honk->HornSound2 = {"car_horn2"};
    honk->HornSound3 = {"car_horn3"};
    o.AddComponent<AudioSource>();
    o.AddComponent<DestroyByTime>()->LifeTime = kCarLife;
}

// Flat paint on the ground: no outline.
void Paint(const std::string& name, Vector2 at, Vector2 size, uint32_t colour, int order) {
    AddRectLook(*Decor(name, at), size, Color::Hex(colour), order)->outlineWidth = 0;
}

void BuildPlaza() {
    // Paving, the road with its kerbs and lane marks, and two zebra crossings.
    Paint("Plaza", {0, 0}, {2 * kHalfWidth, 2 * kHalfHeight}, 0xE6D7B9, -30);
    Paint("Road", {0, 0}, {2 * kCarStartX + 2, 2 * kRoadHalfHeight}, 0x546E7A, -25);
    for (float side : {-1.0f, 1.0f})
        Paint("Kerb", {0, side * (kRoadHalfHeight + 0.06f)}, {2 * kCarStartX + 2, 0.12f}, 0xB0BEC5, -24);
    for (float x = -kHalfWidth + 0.4f; x < kHalfWidth; x += 1.4f) Paint("LaneMark", {x, 0}, {0.7f, 0.08f}, 0xFFFFFF, -23);
    for (float cx : {-4.5f, 4.5f})
        for (float y = -kRoadHalfHeight + 0.17f; y < kRoadHalfHeight; y += 0.34f)
            Paint("Zebra", {cx, y}, {1.1f, 0.17f}, 0xECEFF1, -22);
    // Flower beds at the ends of the field between the vaults.
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f})
            AddCircleLook(*Decor("FlowerBed", {sx * 8.4f, sy * 2.0f}), 0.5f, Color::Hex(0x81C784), -20);
    FieldWalls(kHalfWidth, kHalfHeight);
}

GameObject* BuildVault(int seat, BankgameController& controller) {
    const std::string colour = SeatColorName(seat);
    GameObject* v = BuildTriggerArea("Home" + colour, "Finish", 0,
                                     {kSeatSide[seat][0] * kVaultX, kSeatSide[seat][1] * kVaultY},
                                     {kVaultWidth, kVaultHeight});
    auto* look = AddRectLook(*v, {kVaultWidth, kVaultHeight}, SeatColor(seat).WithAlpha(0.45f), -15);
    look->cornerRadius = 0.12f;
    look->outlineColor = SeatColor(seat).Scaled(0.6f);
    look->outlineWidth = 0.1f;
    look->seat = seat;
    // The vault door faces the field.
    AddRectLook(*Decor("VaultDoor", {0, -kSeatSide[seat][1] * (kVaultHeight / 2 - 0.08f)}, v), {1.2f, 0.16f},
                Color::Hex(0x90A4AE), -14);
    auto* count = v->AddComponent<AddMoneyCountScript>();
    count->Count = seat;
    count->ChikkenSound = {"cash_score"};
    count->Source = v->AddComponent<AudioSource>();
    count->Controller = &controller;
    return v;
}

}  // namespace

void BuildBankScene() {
    World::BuildBatch batch(World::Current());
    // Feelers and sensors see bodies only: a car's horn area is no car.
    Physics2D::SetQueriesHitTriggers(false);
    LayerMask::SetLayerName(kLootLayer, "Money");
    LayerMask::SetLayerName(kCarLayer, "Car");

    GameObject* cam = BuildMainCamera(kHalfHeight);
    cam->GetComponent<Camera>()->background = Color::Hex(0x8BC34A);
    FitWholeField(*cam);  // the vaults stand at the field's top and bottom edges
    auto* controller = cam->AddComponent<BankgameController>();
    controller->TimerSound = {"countdown_beep"};
    GameObject* canvas = BuildCanvas();
    BuildMatchUi(*controller, *canvas);
    controller->TimerText.push_back(AddLabel(*canvas, "TimerText", "01 : 25", {0, 490, 420, 90}, 64));

    BuildPlaza();

    auto* spawner = cam->AddComponent<MoneySpawner>();
    spawner->MoneyBox = MoneyBox;
    for (size_t i = 0; i < kSpawnPoints.size(); ++i) {
        GameObject* point = Decor("SpawnPoint" + std::to_string(i + 1), kSpawnPoints[i]);
        AddCircleLook(*point, 0.42f, Color::Hex(0xD7C49E), -19)->outlineWidth = 0;
        spawner->SpawnPoints.push_back(point);
    }

    const uint32_t paints[] = {0xE53935, 0x1E88E5, 0xFDD835};
    std::vector<Template> cars;
    for (uint32_t paint : paints) cars.push_back([paint](GameObject& o) { StreetCar(o, paint); });
    for (float side : {-1.0f, 1.0f}) {
        // Left end drives right in the lower lane, right end left in the upper.
        GameObject* s = CreateObject(side < 0 ? "CarSpawnerLeft" : "CarSpawnerRight");
        s->transform().SetPosition({side * kCarStartX, side * kLaneOffset});
        s->transform().SetAngle2D(side < 0 ? -90.0f : 90.0f);
        auto* spawn = s->AddComponent<CarSpawner>();
        spawn->Car = cars;
        spawn->startWait = side < 0 ? 1.0f : 2.2f;
        spawn->waveWait = 0.4f;
        spawn->MinValue = 1.2f;
        spawn->MaxValue = 3.0f;
    }

    std::array<Ref<GameObject>, 4> vaults;
    for (int k = 0; k < 4; ++k) {
        vaults[static_cast<size_t>(k)] = BuildVault(k, *controller);
        controller->HomeObject[static_cast<size_t>(k)] = vaults[static_cast<size_t>(k)];
    }

    // Humans first, in seat order, then the bots: the order the match finds them in.
    auto setup = [&](int k, bool bot) {
        CarrierSetup s;
        s.seat = k;
        s.bot = bot;
        s.bankGame = true;
        s.at = {kSeatSide[k][0] * kVaultX, kSeatSide[k][1] * kStartY};
        s.facing = kSeatSide[k][1] > 0 ? 180.0f : 0.0f;  // towards the road
        if (bot) s.facing += 90;                         // a bot's right axis leads
        s.moveSpeed = kMoveSpeed;
        s.lootLayer = kLootLayer;
        s.carried = MoneyBag;
        s.spark = Spark;
        s.home = vaults[static_cast<size_t>(k)];
        return s;
    };
    SeatCarriers(*controller, *canvas, setup);

    // Scores beside the vaults, on the side towards the middle.
    for (int k = 0; k < 4; ++k) {
        UIRect r{kSeatSide[k][0] * (kVaultX * 100 - 230), kSeatSide[k][1] * (kVaultY * 100 - 10), 160, 100};
        controller->ColorText[static_cast<size_t>(k)] =
            AddSeatLabel(*canvas, std::string("ColorText") + SeatColorName(k), "0", r, 72, k);
    }
}

}  // namespace jv
