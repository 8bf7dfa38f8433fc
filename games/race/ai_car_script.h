#pragma once

#include <vector>

#include "games/race/race_car_base.h"

namespace jv {

// A bot car. It turns its nose (local +x) towards the next waypoint of its
// path and drives, swerves when a feeler in front touches another car's
// wheels, and is put back two waypoints when it has been stuck against
// something, slowly, for 2.5 s in all.
class AIcarScript : public RaceCarBase {
public:
    static constexpr float kSteerRate = 4;        // slerp fraction per second towards the waypoint
    static constexpr float kSwerveRate = 5;       // the same while swerving
    static constexpr float kFeelerAngle = 30;     // degrees off the nose
    static constexpr float kWaypointReach = 0.81f;
    static constexpr float kStuckSpeed = 1.2f;    // a touch slower than this may be a stuck car
    static constexpr float kStuckSeconds = 2.5f;
    static constexpr float kBoostPush = 0.6f;     // impulse per frame along the nose
    static constexpr float kDrivingVolume = 0.2f, kIdleVolume = 0.05f;

    Ref<GameObject> Path;
    std::vector<Ref<GameObject>> nodes;
    Quaternion LastRotation;
    int curnode = 0;
    bool IsRestartTimer = false;
    float Restarttimer = 0;
    float SensorLenght = 0.5f;
    Vector3 frontSensorPos{0.4f, 0, 0};
    float FrontSideSensorPosition = 0.2f;
    int layerMask = LayerMask::kAll;
    bool avoiding = false;
    // Every car's body in the race, this one's too, and how far a car's
    // wheels reach from its body's centre. A feeler with none of them in
    // reach cannot touch wheels and skips its ray; left empty, every
    // feeler casts.
    std::vector<Ref<Rigidbody2D>> cars;
    float wheelsReach = 0;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
    void OnCollisionExit2D(const Collision2D& collision) override;

    // Two waypoints back along the closed path: 0 goes to the last but one.
    static int TwoBack(int node, int count) { return count > 0 ? ((node - 2) % count + count) % count : 0; }

    // This race's driver, drawn when the bot starts: a top speed a little
    // under the car's best, its own line through the waypoints and now and
    // then a lift off the throttle.
    float topSpeedShare = 1;
    float lineOffset = 0;
    static constexpr float kMistakeChance = 0.06f;  // per waypoint reached

private:
    Vector2 Nose() const { return transform().right().xy(); }
    Vector2 Left() const { return transform().up().xy(); }
    // Degrees of the direction from the car to waypoint `curnode`.
    float AngleToNode() const;
    bool FeelerTouchesWheels(Vector2 from, Vector2 direction) const;
    // The rays see the bodies where the last step left them: their
    // centres, not the transforms. This car's own body is one of them: the
    // feelers start clear of it and point away, but after a put-back its
    // body is still where it was.
    void FindCarsForFeelers();
    bool CarWithinFeeler(Vector2 from, Vector2 direction) const;
    void ReachedWaypoint();

    float liftFor_ = 0;  // left of a mistake
    std::vector<Vector2> carsAt_;  // this step's bodies of `cars`
};

}  // namespace jv
