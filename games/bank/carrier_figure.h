#pragma once

#include <functional>
#include <string>

#include "platform/engine/world.h"

namespace jv {

class ChikkenPlayer;
class MatchController;

// Building a carrier seat, shared by the bank and the chicken scenes.
struct CarrierSetup {
    int seat = 0;
    bool bot = false;
    bool bankGame = false;
    Vector2 at;
    float facing = 0;        // degrees; a human's up axis, a bot's right axis leads
    float moveSpeed = 3.5f;
    int lootLayer = 0;       // where the loose items lie, for a bot's sensor
    float senseRadius = 25;
    Template carried;        // the carried copy
    Template spark;          // bank only
    Ref<GameObject> home;    // the seat's drop-off
};

// Layers every carrier scene uses: figures and what they carry are out of
// the bots' feelers and sensors.
constexpr int kIgnoreRaycastLayer = 2;

// The figure ("PlayerRed" for a human seat, "AIBlue" for a bot), its carry
// point, its sticks' axis names, and, in the bank game, its fallen twin and
// knock-down controller ("HitControllerRed", "FallenRed").
GameObject* BuildCarrier(const CarrierSetup& setup);

// Seats a carrier match: a figure per seat with its stick (Red's own figure
// a bot in bots-only runs) and the three separate bots of Blue to Yellow;
// `setup` gives a seat's figure, as a human's or a bot's.
void SeatCarriers(MatchController& match, GameObject& canvas, const std::function<CarrierSetup(int seat, bool bot)>& setup);

// The burst copied at the carry point on pickup and on a lost bag.
void CarrierHitEffect(GameObject& o);

// An empty piece of scenery at `at` (local to `parent` when given), for a look.
GameObject* Decor(const std::string& name, Vector2 at, GameObject* parent = nullptr);
// The border of the field: figures stay on screen.
void FieldWalls(float halfWidth, float halfHeight);

}  // namespace jv
