/*
 * Sails ships along waypoint routes and keeps sending new ones. ShipSpawner settles its interval
 * once, then on each tick clones a randomly picked ship template and hands it a route. SharkScript
 * flattens that route's holder into a waypoint list in Start and follows it in FixedUpdate by
 * turning and pushing its rigid body. A voyage ends in a finish trigger, not at the last waypoint,
 * after which the index wraps to the first.
 */
#include "games/sea_battle/shark_script.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/store/player_prefs.h"
#include "shell/stored_keys.h"

namespace jv {

namespace {
// Depth first, parent before children, so the hierarchy order under the holder is the sailing
// order; the holder itself is no waypoint.
void CollectDescendants(const Transform& t, std::vector<Ref<GameObject>>& out) {
    for (Transform* child : t.children()) {
        out.emplace_back(&child->gameObject());
        CollectDescendants(*child, out);
    }
}
}  // namespace

void SharkScript::Start() {
    rb = GetComponent<Rigidbody2D>();
    nodes.clear();
    if (GameObject* path = Path.get()) CollectDescendants(path->transform(), nodes);
}

void SharkScript::FixedUpdate() {
    Rigidbody2D* body = rb.get();
    if (!body || nodes.empty()) return;
    curnode = std::clamp(curnode, 0, static_cast<int>(nodes.size()) - 1);
    GameObject* node = nodes[static_cast<size_t>(curnode)].get();
    if (!node) return;
    const float dt = Time::deltaTime();
    Vector2 d = node->transform().position2D() - body->position();
    // A slow turn on purpose: a ship swings wide round its waypoints. Each
    // step closes the share dt of the angle left, which is a turn rate of
    // that angle per second; the body turns itself, so the physics world
    // is not told of a moved ship every step.
    const float left = DeltaAngle(body->rotation(), std::atan2(d.y, d.x) * kRad2Deg);
    body->SetAngularVelocity(left * dt / Time::fixedDeltaTime());
    // MoveSpeed was measured at the end of the previous step. Above the cap the push merely stops;
    // nothing here brakes.
    if (MoveSpeed <= (IsBats ? MaxSpeed : kShipSpeedCap)) body->AddForce(transform().right().xy() * speed);
    if (d.magnitude() < kNextWaypointWithin) curnode = (curnode + 1) % static_cast<int>(nodes.size());
    MoveSpeed = body->velocity().magnitude();
}

void SharkScript::OnTriggerEnter2D(Collider2D& other) {
    if (!IsShip || !other.CompareTag("Finish")) return;
    if (Finish && Finish.get() != &other.gameObject()) return;
    Destroy(&gameObject());
}

ShipSpawner::ShipSpawner() { Operation("SpawnShip", &ShipSpawner::SpawnShip); }

void ShipSpawner::Awake() { PlayerNumers = PlayerPrefs::GetInt(keys::kPlayerNumers); }

void ShipSpawner::Start() {
    // Both waits are drawn once, so the interval stays fixed for this spawner: with bounds 1 and 2
    // it lies between 2 and 4 seconds.
    spawnWait = Random::Range(MinValue, MaxValue);
    waveWait = Random::Range(MinValue, MaxValue);
    // Same order as kShipNames, because one pick indexes both.
    Ships = {ShipRed, ShipBlue, ShipGreen, ShipYellow};
    if (!Routes.empty()) nextRoute = Random::Range(0, static_cast<int>(Routes.size()));
    // Wait startWait; then a ship every spawnWait + waveWait.
    InvokeRepeating("SpawnShip", startWait, spawnWait + waveWait);
}

void ShipSpawner::SpawnShip() {
    if (Ships.empty()) return;
    const int pick = Random::Range(0, static_cast<int>(Ships.size()));
    const Template& t = Ships[static_cast<size_t>(pick)];
    // An empty template skips this tick before nextRoute moves on, so the route keeps its turn.
    if (!t) return;
    if (Routes.empty()) {
        GameObject* ship = Instantiate(t, transform().position(), transform().rotation());
        ship->name = kShipNames[pick & 3];
        if (auto* s = ship->GetComponent<SharkScript>()) s->Path = Path;
        return;
    }
    const ShipRoute& route = Routes[static_cast<size_t>(nextRoute)];
    nextRoute = (nextRoute + 1) % static_cast<int>(Routes.size());
    const Transform& from = route.Start ? route.Start->transform() : transform();
    GameObject* ship = Instantiate(t, from.position(), from.rotation());
    ship->name = kShipNames[pick & 3];
    if (auto* s = ship->GetComponent<SharkScript>()) {
        // The path has to be in place before the ship's Start, which reads it once.
        s->Path = route.Path;
        s->Finish = route.Finish;
    }
}

}  // namespace jv
