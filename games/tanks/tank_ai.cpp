#include "games/tanks/tank_ai.h"

#include "platform/engine/game_object.h"

namespace jv {

namespace {
constexpr float kShotSpacing = 0.5f;  // a bot's shots come at least this far apart
}  // namespace

TankAI::TankAI() { Operation("PlayerButton", &TankAI::PlayerButton); }

void TankAI::Awake() {
    TankPiece::Awake();
    PlayerTag = IsCaptureFlag ? MyTag : "Player";
}

void TankAI::Start() {
    TankPiece::Start();
    // Shots, boxes and plane markers are not in the way of a bot's eyes.
    layerMask = LayerMask::kAll & ~LayerMask::GetMask({"Effector"});
    CanMove = true;
    WaitTime = Random::Range(1.7f, 3.5f);
}

void TankAI::OnRespawn() {
    AImoveTime = 0;
    IsStand = true;
}

// The bot fires whatever its bullet count: it may go below zero and then
// counts back up by the same reload as everyone.
void TankAI::PlayerButton() {
    if (!IsSMove || !CanMove) return;
    IsShoot = true;
    IsRotation = false;
    ReverseTurn();
    CanMove = false;
}

bool TankAI::ShotGoesOff() {
    if (!IsShoot || MoveTimer < kShotSpacing) return false;
    MoveTimer = 0;
    return true;
}

void TankAI::Decide(float dt) {
    if (IsStand) {
        StandWaitTimer -= dt;
        if (StandWaitTimer <= 0) {
            IsStand = false;
            StandWaitTimer = kStandSeconds;
        }
    }
    if (!IsSMove) return;
    if (WaitTime > 0) {
        WaitTime -= dt;
        IsButtonUp = true;
    } else if (IsButtonUp) {
        PlayerButton();
        AImoveTime = Random::Range(1.0f, 3.0f);
        IsButtonUp = false;
    }
    if (AImoveTime > 0) {
        AImoveTime -= dt;
    } else if (!IsButtonUp) {
        // The drive is over: turn again and wait.
        IsRotation = true;
        MoveTimer = 0;
        WaitTime = IsStand ? kStandSeconds : Random::Range(0.3f, 5.5f);
        CanMove = true;
        IsButtonUp = true;
    }
}

void TankAI::FixedUpdate() { Look(); }

// Runs every physics step, released or not.
void TankAI::Look() {
    const Vector2 nose = transform().right().xy();
    const Vector2 left = transform().up().xy();
    const Vector2 origin = transform().position2D() + nose * frontSensorPos.x + left * frontSensorPos.y;
    auto isTarget = [&](const RaycastHit2D& h) { return h && h.collider->gameObject().CompareTag(PlayerTag); };

    // A tank beside us: stop and keep turning until it is ahead.
    RaycastHit2D toLeft = Physics2D::Raycast(origin, left * SensorLenght, 1e6f, layerMask);
    RaycastHit2D toRight = Physics2D::Raycast(origin, left * -SensorLenght, 1e6f, layerMask);
    if ((isTarget(toLeft) || isTarget(toRight)) && !IsStand) {
        AImoveTime = 0;
        IsStand = true;
    }

    RaycastHit2D ahead = Physics2D::Raycast(origin, nose * SensorLenght, 1e6f, layerMask);
    if (isTarget(ahead) && IsStand) {
        // Facing it now: fire and charge.
        WaitTime = 0;
        PlayerButton();
        AImoveTime = Random::Range(0.2f, 1.5f);
        IsButtonUp = false;
        IsStand = false;
        return;
    }
    if (ahead && ahead.distance <= kWallStop && !IsStand) {
        AImoveTime = 0;
    } else if (!ahead || (ahead.distance > kOpenNear && ahead.distance < kOpenFar)) {
        if (!IsStand) {
            WaitTime = 0;
            PlayerButton();
            AImoveTime = Random::Range(0.5f, 2.0f);
            IsButtonUp = false;
        }
    }
}

}  // namespace jv
