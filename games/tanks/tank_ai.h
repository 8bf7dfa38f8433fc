#pragma once

#include <string>
#include <vector>

#include "games/tanks/tank_piece.h"

namespace jv {

class ArenaRays;
class FlagSense;

// A bot's tank: the same tank, its button pressed by timers (wait, drive,
// wait) and by three rays that find tanks beside and ahead and keep it off
// the walls.
class TankAI : public TankPiece {
public:
    TankAI();

    bool IsNiidUI = true;  // show the bullet icons
    std::string PlayerTag;  // the tag of the tanks it fights
    std::string MyTag;      // capture the flag: the enemy team's tag
    float AImoveTime = 0;   // left of the current drive
    float WaitTime = 0;     // left before the next drive
    bool IsButtonUp = false;
    bool CanMove = false;
    float SensorLenght = 0.5f;     // scales the ray directions; the rays are unbounded
    Vector3 frontSensorPos{0, 0, 0};  // ray origin: x along the nose, y to the left
    bool IsStand = false;          // holding position to face a tank seen beside it
    float StandWaitTimer = 4;
    int layerMask = LayerMask::kAll;

    static constexpr float kStandSeconds = 4.0f;
    static constexpr float kWallStop = 1.0f;                       // stop this close to what is ahead
    static constexpr float kOpenNear = 4.8f, kOpenFar = 8.5f;      // open ground between these: go

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    void PlayerButton();

protected:
    bool ShowsIcons() const override { return IsNiidUI; }
    void Decide(float dt) override;
    bool MayDrive() const override { return AImoveTime > 0; }
    bool ShotGoesOff() override;
    void OnRespawn() override;

private:
    void Look();
    // No progress and no turn for a while: back off and turn away.
    void CheckStuck(float dt);
    // Long without a tank going out: seek the others more boldly.
    void WatchCalm(float dt);
    bool Bold() const { return calm_ >= kCalmSeconds; }
    // The nose swings past the nearest tank, and nothing stands between.
    bool FacesNearestTank() const;
    const GameObject* NearestTank() const;
    // What the nose ray finds, by the distance to what it meets first.
    enum class Ahead { Close, Near, Open, Far, Nothing };
    static Ahead Classify(float distance);
    // What a bot on the move does about it.
    enum class Move { None, Stop, Drive };
    Move MoveFor(Ahead what) const;
    static constexpr float kSpanSlack = 1e-4f;  // past the rounding of the physics' distance
    // Every tank piece of the world, active or not.
    const std::vector<Component*>& TankList() const;

    static constexpr float kStuckWindow = 0.75f;   // seconds of looking for progress
    static constexpr float kStuckDistance = 0.2f;  // less than this moved in the window...
    static constexpr float kStuckAngle = 5.0f;     // ...and less than this turned: stuck
    static constexpr float kCalmSeconds = 10.0f;   // no tank out for this long: bold
    static constexpr float kAimCone = 6.0f;        // degrees either side of the nearest tank
    Vector2 anchorPos_{};
    float anchorAngle_ = 0;
    float anchorFor_ = 0;
    float backingFor_ = 0;  // left of a back-off
    float calm_ = 0;
    float calmCheck_ = 0;
    int tanksSeen_ = -1;
    // The arena's grid ways: to the flags in capture the flag, to the
    // nearest tank for a bold bot in a classic match.
    Ref<FlagSense> flagSense_;
    const std::vector<Component*>* tankList_ = nullptr;
    Ref<ArenaRays> solids_;  // the arena's fixed solids, if the scene keeps them
};

}  // namespace jv
