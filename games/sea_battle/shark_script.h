#pragma once

#include <vector>

#include "platform/engine/world.h"
#include "platform/physics2d/physics2d.h"

namespace jv {

// Anything that sails a route: the ships, and sharks placed in the scene.
// It steers toward the current waypoint, pushes itself forward up to a speed
// cap and moves on to the next waypoint within 4.5 units of this one; a
// ship leaves at the end of the route.
class SharkScript : public Component {
public:
    bool IsShip = true;
    bool IsBats = false;  // caps its speed at MaxSpeed instead of 3
    Ref<GameObject> Path;
    std::vector<Ref<GameObject>> nodes;
    float MoveSpeed = 0;
    float speed = 5;
    float MaxSpeed = 5;
    int curnode = 0;
    Ref<Rigidbody2D> rb;
    // The finish area of its own route; while empty any area tagged
    // "Finish" ends a ship's voyage. Ships from the other side pass
    // through this one on their way in.
    Ref<GameObject> Finish;

    static constexpr float kShipSpeedCap = 3;
    static constexpr float kNextWaypointWithin = 4.5f;

    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter2D(Collider2D& other) override;
};

// Where a ship sets out (position and heading), the holder of its
// waypoints and the area where it leaves.
struct ShipRoute {
    Ref<GameObject> Start, Path, Finish;
};

// Sends a ship of a random colour along the route now and then, for ever:
// the traffic does not stop with the match. Given `Routes`, the ships take
// them in turn, beginning at a drawn one, so over a match each route
// carries as many ships as the others; without, every ship sails `Path`
// from the spawner.
class ShipSpawner : public Component {
public:
    ShipSpawner();

    Ref<GameObject> Path;
    std::vector<ShipRoute> Routes;
    Template ShipRed, ShipBlue, ShipGreen, ShipYellow;
    std::vector<Template> Ships;
    float spawnWait = 0, startWait = 1, waveWait = 0;
    float MinValue = 1, MaxValue = 2;
    int PlayerNumers = 0;

    void Awake() override;
    void Start() override;
    void SpawnShip();

private:
    int nextRoute = 0;
    static constexpr const char* kShipNames[4] = {"ShipRed", "ShipBlue", "ShipGreen", "ShipYellow"};
};

}  // namespace jv
