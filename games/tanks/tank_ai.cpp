#include "games/tanks/tank_ai.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "games/tanks/arena_rays.h"
#include "games/tanks/flag_sense.h"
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
    flagSense_ = World::Current().FindObjectOfType<FlagSense>();  // none in deathmatch
    solids_ = World::Current().FindObjectOfType<ArenaRays>();
    // The world keeps this list, up to date, for as long as it lives.
    tankList_ = &World::Current().ComponentsOfType<TankPiece>();
}

const std::vector<Component*>& TankAI::TankList() const {
    return tankList_ ? *tankList_ : World::Current().ComponentsOfType<TankPiece>();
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
    WatchCalm(dt);
    CheckStuck(dt);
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
        WaitTime = IsStand ? kStandSeconds : Random::Range(0.3f, Bold() ? 1.5f : 5.5f);
        CanMove = true;
        IsButtonUp = true;
    }
}

void TankAI::CheckStuck(float dt) {
    if (backingFor_ > 0) {
        backingFor_ -= dt;
        transform().Translate(transform().right() * (-Movespeed * dt));
        return;
    }
    const Vector2 here = transform().position2D();
    const float angle = transform().angle2D();
    anchorFor_ += dt;
    float turned = std::fabs(std::remainder(angle - anchorAngle_, 360.0f));
    if ((here - anchorPos_).magnitude() >= kStuckDistance || turned >= kStuckAngle) {
        anchorPos_ = here;
        anchorAngle_ = angle;
        anchorFor_ = 0;
        return;
    }
    if (anchorFor_ < kStuckWindow) return;
    // Held against something: reverse a little, turning, then a short wait
    // (turning on) before the next drive.
    anchorFor_ = 0;
    backingFor_ = Random::Range(0.3f, 0.6f);
    if (Random::Range(0, 2) == 0) ReverseTurn();
    IsRotation = true;
    AImoveTime = 0;
    MoveTimer = 0;
    CanMove = true;
    IsButtonUp = true;
    WaitTime = backingFor_ + Random::Range(0.2f, 0.8f);
}

void TankAI::WatchCalm(float dt) {
    calm_ += dt;
    calmCheck_ -= dt;
    if (calmCheck_ > 0) return;
    calmCheck_ = 0.5f;
    // Tanks counted from the world's list of tank pieces, not by asking every
    // object; an object's pieces stand together in that list.
    int tanks = 0;
    const GameObject* last = nullptr;
    for (Component* c : TankList()) {
        const GameObject* o = &c->gameObject();
        if (o == last) continue;
        last = o;
        if (!o->IsDestroying() && o->activeInHierarchy()) ++tanks;
    }
    if (tanks != tanksSeen_) calm_ = 0;
    tanksSeen_ = tanks;
}

const GameObject* TankAI::NearestTank() const {
    const Vector2 here = transform().position2D();
    const GameObject* nearest = nullptr;
    float best = 1e30f;
    // The world's list of tank pieces, in the order a scan of every object
    // finds them (an object's pieces together): the same tanks, the same ties.
    const GameObject* last = nullptr;
    for (Component* c : TankList()) {
        const GameObject* o = &c->gameObject();
        if (o == last) continue;
        last = o;
        if (o == &gameObject() || o->IsDestroying() || !o->activeInHierarchy() || !o->CompareTag(PlayerTag)) continue;
        float d = (o->transform().position2D() - here).sqrMagnitude();
        if (d < best) best = d, nearest = o;
    }
    return nearest;
}

bool TankAI::FacesNearestTank() const {
    const Vector2 here = transform().position2D();
    const GameObject* nearest = NearestTank();
    if (!nearest) return false;
    const Vector2 to = nearest->transform().position2D() - here;
    float off = std::remainder(std::atan2(to.y, to.x) * kRad2Deg - transform().angle2D(), 360.0f);
    if (std::fabs(off) > kAimCone) return false;
    // Only a tank in plain sight: charging a wall helps nobody.
    RaycastHit2D sight = Physics2D::Raycast(here, to, 1e6f, layerMask);
    return sight && &sight.collider->gameObject() == nearest;
}

void TankAI::FixedUpdate() { Look(); }

namespace {

// The tanks a bot's rays may end on this step, as circles round their
// hulls: a ray clear of all of them cannot end on a tank. Only tanks carry
// the tags a bot fights.
class TankSight {
public:
    // The tanks of the world as the physics has them, those with `tag`
    // marked as targets.
    TankSight(const TankPiece& self, const std::vector<Component*>& tanks, const std::string& tag, Vector2 origin) {
        for (Component* c : tanks) {
            const auto* tank = static_cast<const TankPiece*>(c);
            // A ray from inside the bot's own box hull never reports it.
            if (tank == &self && self.HullHolds(origin)) continue;
            const TankPiece::RayBounds b = tank->HullBounds();
            if (b.kind == TankPiece::RayBounds::None) continue;
            if (b.kind == TankPiece::RayBounds::Anywhere || count_ == kMost) {
                anywhere_ = true;
                return;
            }
            centres_[count_] = b.centre;
            radii_[count_] = b.radius + kMargin;
            targets_[count_] = tank->gameObject().CompareTag(tag);
            ++count_;
        }
    }

    // Whether the ray may end on a target.
    bool MaySee(Vector2 origin, Vector2 direction) const {
        if (anywhere_) return true;
        const float length = direction.magnitude();
        if (!(length > 1e-9f)) return true;
        const Vector2 along = direction / length;
        for (size_t k = 0; k < count_; ++k) {
            if (!targets_[k]) continue;
            const Vector2 to = centres_[k] - origin;
            const float ahead = to.x * along.x + to.y * along.y;
            const float off = ahead > 0 ? (to - along * ahead).magnitude() : to.magnitude();
            if (!(off > radii_[k])) return true;
        }
        return false;
    }

    // How far along the ray it could first meet any tank: where it
    // enters the nearest circle (0 from inside one, or when not known).
    float FirstMeeting(Vector2 origin, Vector2 direction) const {
        const float length = direction.magnitude();
        if (anywhere_ || !(length > 1e-9f)) return 0;
        const Vector2 along = direction / length;
        float first = ArenaRays::kInfinity;
        for (size_t k = 0; k < count_; ++k) {
            const Vector2 to = centres_[k] - origin;
            const float r = radii_[k];
            if (!(to.magnitude() > r)) return 0;
            const float ahead = to.x * along.x + to.y * along.y;
            const float gap2 = std::max(0.0f, to.x * to.x + to.y * to.y - ahead * ahead);
            if (ahead <= 0 || gap2 > r * r) continue;
            first = std::min(first, ahead - std::sqrt(r * r - gap2));
        }
        return std::max(first, 0.0f);
    }

private:
    static constexpr size_t kMost = 8;
    // Well past the float error of Box2D's test and of this one.
    static constexpr float kMargin = 0.05f;
    std::array<Vector2, kMost> centres_{};
    std::array<float, kMost> radii_{};
    std::array<bool, kMost> targets_{};
    size_t count_ = 0;
    bool anywhere_ = false;
};

// A ray cast when its answer is first needed. Asked only whether it ends on
// a tank, it is not cast at all when no such tank is near its line.
class LazyRay {
public:
    LazyRay(Vector2 origin, Vector2 direction, int mask) : origin_(origin), direction_(direction), mask_(mask) {}
    const RaycastHit2D& hit() {
        if (!cast_) {
            hit_ = Physics2D::Raycast(origin_, direction_, 1e6f, mask_);
            cast_ = true;
        }
        return hit_;
    }
    Vector2 origin() const { return origin_; }
    Vector2 direction() const { return direction_; }

private:
    Vector2 origin_, direction_;
    int mask_;
    bool cast_ = false;
    RaycastHit2D hit_;
};

}  // namespace

// Runs every physics step, released or not.
void TankAI::Look() {
    if (backingFor_ > 0) return;  // backing off: no new drive yet
    const Vector2 nose = transform().right().xy();
    const Vector2 left = transform().up().xy();
    const Vector2 origin = transform().position2D() + nose * frontSensorPos.x + left * frontSensorPos.y;
    std::optional<TankSight> sight;
    auto seeing = [&]() -> const TankSight& {
        if (!sight) sight.emplace(*this, TankList(), PlayerTag, origin);
        return *sight;
    };
    auto isTarget = [&](LazyRay& ray) {
        if (!seeing().MaySee(ray.origin(), ray.direction())) return false;
        const RaycastHit2D& h = ray.hit();
        return h && h.collider->gameObject().CompareTag(PlayerTag);
    };

    // A tank beside us: stop and keep turning until it is ahead. A bot
    // already standing has no use for the side rays.
    auto beside = [&](float side) {
        LazyRay ray(origin, left * (side * SensorLenght), layerMask);
        return isTarget(ray);
    };
    if (!IsStand && (beside(1) || beside(-1))) {
        AImoveTime = 0;
        IsStand = true;
    }

    LazyRay ahead(origin, nose * SensorLenght, layerMask);
    // Bold after a long calm: a tank ahead at any distance is worth a charge.
    if ((IsStand || (Bold() && IsSMove && CanMove)) && isTarget(ahead)) {
        // Facing it now: fire and charge.
        WaitTime = 0;
        PlayerButton();
        AImoveTime = Random::Range(0.2f, 1.5f);
        IsButtonUp = false;
        IsStand = false;
        return;
    }
    // Capture the flag: off to the enemy flag, or home with it.
    if (FlagSense* flags = flagSense_.get(); flags && flags->Steer(*this)) return;
    if (Bold() && IsSMove && CanMove && !IsStand && IsRotation && FacesNearestTank()) {
        // Bold: head for the nearest tank, firing, walls or not.
        WaitTime = 0;
        PlayerButton();
        AImoveTime = Random::Range(1.0f, 2.5f);
        IsButtonUp = false;
        return;
    }
    // Bold in a classic match, no tank in sight: along the arena's ways to
    // the nearest one, round the walls.
    if (FlagSense* ways = flagSense_.get(); ways && !IsCaptureFlag && Bold()) {
        if (const GameObject* prey = NearestTank(); prey && ways->Hunt(*this, prey->transform().position2D())) return;
    }
    // A standing bot has no use for the distance ahead: the ray is cast
    // (unchanged since, nothing here moves a body) only for a bot on the move.
    if (IsStand) return;
    // Stop close to a wall; open ground starts a drive but never stretches
    // one: a tank held at a corner with its nose ray clear would otherwise
    // "drive" for ever and, never between drives, never fire again.
    auto act = [&](Ahead what) {
        const Move move = MoveFor(what);
        if (move == Move::Stop) {
            AImoveTime = 0;
        } else if (move == Move::Drive) {
            WaitTime = 0;
            PlayerButton();
            AImoveTime = Random::Range(0.5f, 2.0f);
            IsButtonUp = false;
        }
    };
    // Where the ray first meets the arena's solids or a tank, as a span the
    // physics' answer lies in: when every distance in it leads to the same
    // move, no ray is needed.
    if (const ArenaRays* solids = solids_.get()) {
        ArenaRays::Span span = solids->FirstSolid(origin, ahead.direction(), layerMask);
        span.nearest = std::min(span.nearest, seeing().FirstMeeting(origin, ahead.direction()));
        const Ahead from = Classify(span.nearest - kSpanSlack);
        const Ahead to = Classify(span.farthest + kSpanSlack);
        bool same = true;
        for (int k = static_cast<int>(from) + 1; k <= static_cast<int>(to); ++k)
            same = same && MoveFor(static_cast<Ahead>(k)) == MoveFor(from);
        if (same) {
            act(from);
            return;
        }
    }
    const RaycastHit2D& wall = ahead.hit();
    act(wall ? Classify(wall.distance) : Ahead::Nothing);
}

TankAI::Ahead TankAI::Classify(float distance) {
    if (distance <= kWallStop) return Ahead::Close;
    if (distance <= kOpenNear) return Ahead::Near;
    if (distance < kOpenFar) return Ahead::Open;
    if (distance < ArenaRays::kInfinity) return Ahead::Far;
    return Ahead::Nothing;
}

TankAI::Move TankAI::MoveFor(Ahead what) const {
    if (what == Ahead::Close) return Move::Stop;
    if ((what == Ahead::Open || what == Ahead::Nothing) && AImoveTime <= 0) return Move::Drive;
    return Move::None;
}

}  // namespace jv
