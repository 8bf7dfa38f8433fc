/*
 * Builds the capture-the-flag scene from a level file: camera and match controller first, then the
 * arena, bases, doors and nine tanks, each hooked into the controller as it is made. The
 * controller decides at its start which tanks play, so all are built here. Array positions carry
 * the meaning: flags, doors, seats and bots must stand in the order the controller's tables
 * expect. If the level cannot be loaded, only a camera is built.
 */
#include "games/tanks/flag_scene.h"

#include <cstdio>

#include "games/tanks/boolet_script.h"
#include "games/tanks/flag_game_controller.h"
#include "games/tanks/flag_sense.h"
#include "games/tanks/tank_ai.h"
#include "games/tanks/tank_scene.h"
#include "platform/engine/animation.h"
#include "platform/engine/game_object.h"
#include "platform/physics2d/physics2d.h"
#include "platform/render/camera.h"
#include "shell/match_scene.h"
#include "shell/scene_shapes.h"
#include "shell/seats.h"

namespace jv {

namespace {

constexpr float kCell = TankLevel::kCell;
constexpr int kFlagLayer = 12;  // flags and bases: tanks drive through them
constexpr float kFlagArea = 1.0f;        // picking up: a tank's length
constexpr float kBaseArea = 3 * kCell;   // bringing home: three cells round the flag
constexpr float kDoorSeconds = 1.0f;     // a door slides aside and back
const Color kRed = Color::Hex(0xE53935), kBlue = Color::Hex(0x1E88E5);

// The tanks of the scene by door: name, team, colour. Human tanks are the
// seats' (Red, Blue, Green, Yellow: teams red, blue, blue, red); bots are
// named after the door they come back through.
struct TankRow {
    const char* name;
    bool red;
    Color colour;
};
// The order becomes that of AIPlayer, which the controller's seating strings index: "10010" picks
// PlayerOrange and PlayerViolet. Three names also belong to human tanks, and those tables never
// field both tanks of one name.
const TankRow kBots[5] = {
    {"PlayerOrange", true, Color::Hex(0xFB8C00)}, {"PlayerYellow", true, Color::Hex(0xFDD835)},
    {"PlayerBlue", false, Color::Hex(0x1E88E5)},  {"PlayerViolet", false, Color::Hex(0x8E24AA)},
    {"PlayerGreen", false, Color::Hex(0x43A047)},
};
// Must agree with the controller's team letters, "RBBR" for four humans: the team tag comes from
// there, while the flag, base and shot targets come from here.
constexpr bool kHumanIsRed[4] = {true, false, false, true};

// The door's clip shown as its slab sliding aside and back.
class DoorMotion : public Component {
public:
    void Update() override {
        // Looked up once, not every frame: the door keeps its pieces.
        Animation* a = anim_.get();
        if (!a) anim_ = a = GetComponent<Animation>();
        ShapeRenderer* look = look_.get();
        if (!look) look_ = look = GetComponent<ShapeRenderer>();
        if (!a || !look) return;
        static const std::string kOpening = "DoorsSpawnAnimation";
        // The controller starts the clip; the slab's timer goes back to zero only in a frame that
        // finds it not playing.
        if (!a->IsPlaying(kOpening)) {
            t_ = 0;
            look->offset = {};
            return;
        }
        t_ += Time::deltaTime();
        // Rises to 1 at the half and falls again: 0.25 s and 0.75 s both give 0.5. A late last
        // frame would go below zero, hence the max in the next step.
        const float open = t_ < kDoorSeconds * 0.5f ? t_ / (kDoorSeconds * 0.5f) : (kDoorSeconds - t_) / (kDoorSeconds * 0.5f);
        look->offset = {0, kCell * 0.9f * std::max(0.0f, open)};
        if (t_ >= kDoorSeconds) a->Stop();
    }

private:
    float t_ = 0;
    Ref<Animation> anim_;
    Ref<ShapeRenderer> look_;
};

// Shots of a team hit the other team's tag only.
Template TeamShot(Template shot, const std::string& enemy) {
    // The wrapped shot runs first because it is what puts the BooletScript on the object. The
    // fields must be set before that script's Start, which copies MyTag into PlayerTag, the tag a
    // hit is checked against.
    return [shot, enemy](GameObject& o) {
        if (shot) shot(o);
        if (auto* b = o.GetComponent<BooletScript>()) {
            b->IsCaptureFlag = true;
            b->MyTag = enemy;
        }
    };
}

// Makes an ordinary classic tank and then turns it into a team tank, so whatever is set here
// replaces what BuildTank chose, the seat's colour included.
GameObject* FlagTank(const std::string& name, int lookSeat, bool bot, bool red, Color colour, Vector2 at,
                     FlagGameController& match) {
    GameObject* t = tank_parts::BuildTank(lookSeat, bot, at, TankMode::Classic);
    // More than a label: the controller finds the door a tank comes back through by this name.
    t->name = name;
    if (auto* hull = t->GetComponent<ShapeRenderer>()) {
        hull->color = colour;
        hull->outlineColor = colour.Scaled(0.45f);
    }
    const std::string own = red ? "PlayerRed" : "PlayerBlue";
    const std::string enemy = red ? "PlayerBlue" : "PlayerRed";
    auto* tank = t->GetComponent<TankPiece>();
    tank->IsCaptureFlag = true;
    tank->isRed = red;
    // A red tank is after the blue flag and brings it to the red base. These strings must match
    // the tags given to the areas in BuildBases.
    tank->FlagTag = red ? "BlueFlag" : "RedFlag";
    tank->MyBaseTag = red ? "RedBase" : "BlueBase";
    tank->StartTag = own;
    tank->FlagController = &match;
    tank->BulletShot = TeamShot(tank->BulletShot, enemy);
    tank->LaserShot = TeamShot(tank->LaserShot, enemy);
    // Despite its name, MyTag receives the enemy's tag, just as in the shots.
    if (auto* ai = t->GetComponent<TankAI>()) ai->MyTag = enemy;
    // The enemy flag, carried on the tank's back.
    GameObject* carried = CreateObject("Flag", t);
    // Tanks face along their local x axis, so a negative x lies behind the middle.
    carried->transform().SetLocalPosition({-0.15f, 0, 0});
    AddRectLook(*carried, {0.06f, 0.5f}, Color::Hex(0x3E2723), 16, {0, 0.1f});
    AddRectLook(*carried, {0.3f, 0.2f}, red ? kBlue : kRed, 16, {0.15f, 0.25f});
    carried->SetActive(false);
    tank->Flag = carried;
    return t;
}

void BuildBases(const TankLevel& level, FlagGameController& match) {
    // Index 0 is red and 1 is blue, both in the level's flags and in match.Flag, where
    // ActiveRedFlag shows entry 0. Base and flag are separate objects at one spot, so the flag can
    // be hidden while its base stays.
    for (int k = 0; k < 2; ++k) {
        const bool red = k == 0;
        const Vector2 at = level.flags[static_cast<size_t>(k)];
        GameObject* base = BuildTriggerArea(red ? "RedBase" : "BlueBase", red ? "RedBase" : "BlueBase", kFlagLayer, at,
                                            {kBaseArea, kBaseArea});
        auto* ring = AddRectLook(*base, {kBaseArea, kBaseArea}, (red ? kRed : kBlue).Scaled(1.0f), -28);
        ring->color.a = 0.25f;
        GameObject* flag = BuildTriggerArea(red ? "RedFlag" : "BlueFlag", red ? "RedFlag" : "BlueFlag", kFlagLayer, at,
                                            {kFlagArea, kFlagArea});
        AddRectLook(*flag, {0.08f, 0.8f}, Color::Hex(0x3E2723), 6, {-0.15f, 0});
        AddRectLook(*flag, {0.45f, 0.3f}, red ? kRed : kBlue, 6, {0.08f, 0.22f});
        flag->traced = true;
        match.Flag[static_cast<size_t>(k)] = flag;
    }
}

void BuildDoors(const TankLevel& level, FlagGameController& match) {
    for (int d = 0; d < FlagGameController::kDoors; ++d) {
        const size_t i = static_cast<size_t>(d);
        // Doors 0 to 2 are red and 3 to 5 blue, the order of the controller's door names.
        const bool red = d < 3;
        GameObject* door = CreateObject("Door" + std::to_string(d));
        door->transform().SetPosition(level.doors[i]);
        AddRectLook(*door, {kCell * 0.9f, kCell * 0.9f}, (red ? kRed : kBlue).Scaled(0.6f), 4);
        match.Anim[i] = door->AddComponent<Animation>();
        // DoorMotion looks for the Animation and the ShapeRenderer on its own object, so it
        // belongs on the door beside them.
        door->AddComponent<DoorMotion>();

        GameObject* light = CreateObject("LightAnimation" + std::to_string(d));
        light->transform().SetPosition(level.doors[i]);
        AddCircleLook(*light, 0.45f, Color::Hex(0xFFF176, 0.55f), -8)->outlineColor = Color::Hex(0xFFFFFF, 0.8f);
        light->traced = true;
        // Dark until the controller puts a hit tank behind this door, and dark again once the tank
        // is released.
        light->SetActive(false);
        match.LightAnimation[i] = light;

        // The controller moves a hit tank to this point before its wait; the same level position
        // is where the tank of that door starts the match.
        match.SpawnTransform[i] = tank_parts::Point("SpawnTransform" + std::to_string(d), level.doorSpawns[i]);
    }
}

}  // namespace

void BuildFlagScene(const TankLevel& level) {
    World::BuildBatch batch(World::Current());
    tank_parts::SetUpPhysics();
    GameObject* cam = BuildMainCamera(5.4f);
    cam->GetComponent<Camera>()->background = Color::Hex(0x5D6D4E);
    FitWholeField(*cam);  // a full-size arena: walls at the screen's top and bottom
    // Made before bases, doors and tanks, since each of those stores itself in the controller or
    // keeps a pointer to it.
    auto* match = cam->AddComponent<FlagGameController>();
    cam->AddComponent<FlagSense>()->SetArena(level);
    GameObject* canvas = BuildCanvas();
    BuildMatchUi(*match, *canvas, "music_tanks");

    tank_parts::BuildArena(level);
    BuildBases(level, *match);
    BuildDoors(level, *match);

    // Humans' tanks first, then the bots: the order the controller's
    // tables count entries in. In a bots-only run the seats' own tanks are
    // bots too.
    for (int k = 0; k < 4; ++k) {
        const bool red = kHumanIsRed[k];
        // The result is used as an index without a check, so every seat name must be among the
        // controller's door names, or -1 would reach the array.
        const int door = FlagGameController::DoorOfName(kSeatObjectNames[static_cast<size_t>(k)]);
        GameObject* tank = FlagTank(kSeatObjectNames[static_cast<size_t>(k)], k, BotsOnly(), red, SeatColor(k),
                                    level.doorSpawns[static_cast<size_t>(door)], *match);
        match->Player[static_cast<size_t>(k)] = tank;
        match->Joystick.push_back(BuildSeatButton(*canvas, k, *tank, "PressButton", "ButtonUp", "PlayerButton"));
    }
    for (const TankRow& b : kBots) {
        const int door = FlagGameController::DoorOfName(b.name);
        // The first argument after the name only picks a base look, 0 for red and 1 for blue; the
        // row's own colour then covers the hull.
        match->AIPlayer.push_back(
            FlagTank(b.name, b.red ? 0 : 1, true, b.red, b.colour, level.doorSpawns[static_cast<size_t>(door)], *match));
    }
}

void BuildFlagSceneFromFile(const std::string& assetPath) {
    std::string error;
    auto level = TankLevel::Load(assetPath, TankArena::Flag, error);
    if (!level) {
        // A level that fails to load is reported on stderr, and the scene is left with a bare
        // camera and no match.
        std::fprintf(stderr, "jollyvale: %s\n", error.c_str());
        World::BuildBatch batch(World::Current());
        BuildMainCamera(5.4f);
        return;
    }
    BuildFlagScene(*level);
}

void BuildTankFlag1() { BuildFlagSceneFromFile("levels/tankflag1.txt"); }
void BuildTankFlag2() { BuildFlagSceneFromFile("levels/tankflag2.txt"); }
void BuildTankFlag3() { BuildFlagSceneFromFile("levels/tankflag3.txt"); }

}  // namespace jv
