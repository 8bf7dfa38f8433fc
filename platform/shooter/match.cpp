/*
 * Runs the match one fixed tick at a time. Step ages noises and pickups, then gives each living
 * character its turn: move, weapon timers, reload, shot, pickups. A shot goes through RayCast to
 * Damage and Die, and ResolveDeath settles the rank, the score and the callbacks unless the game
 * holds the death back. CheckOver ends the match once at most one character is alive and none is
 * dying. Character ids are indices into characters_, so entries must keep their places.
 */
#include "platform/shooter/match.h"

#include <algorithm>
#include <cmath>

namespace jv::shooter {

namespace {
constexpr float kDeg = 3.14159265f / 180.0f;
constexpr float kWalkSpeed = 5.0f, kCrouchSpeed = 2.5f;
constexpr float kJumpSpeed = 5.0f, kGravity = -9.81f;
constexpr float kStepHeight = 0.45f;
constexpr float kPickupRadius = 1.2f;
constexpr double kPickupRespawn = 30.0;
constexpr double kNoiseLife = 1.5;
}  // namespace

// The result has unit length, so it can serve as a ray direction. Yaw 90 with pitch 0 gives (1, 0,
// 0), and a positive pitch lowers y.
Vector3 Character::Forward() const {
    float cp = std::cos(pitch * kDeg);
    return {std::sin(yaw * kDeg) * cp, -std::sin(pitch * kDeg), std::cos(yaw * kDeg) * cp};
}

void MoveCharacter(Character& c, const ArenaQueries& queries) {
    const PlayerInput& in = c.input;
    c.yaw = in.yaw;
    c.pitch = Clamp(in.pitch, -80, 80);
    c.crouched = in.crouch;
    float sx = Clamp(in.moveX, -1, 1), sz = Clamp(in.moveZ, -1, 1);
    float len = std::sqrt(sx * sx + sz * sz);
    // Only a stick beyond length 1 is scaled: (1, 1) becomes about (0.71, 0.71), so diagonals are
    // no faster, while a half push still walks at half speed.
    if (len > 1) sx /= len, sz /= len;
    float speed = c.crouched ? kCrouchSpeed : kWalkSpeed;
    float s = std::sin(c.yaw * kDeg), co = std::cos(c.yaw * kDeg);
    // Stick right is the view's right: (cos, 0, -sin) for yaw about +y.
    c.velocity.x = (sz * s + sx * co) * speed;
    c.velocity.z = (sz * co - sx * s) * speed;
    // The grounded flag here is the one the previous move left, so a jump needs the feet to have
    // rested last tick.
    if (in.jump && c.grounded) c.velocity.y = kJumpSpeed;
    // Gravity also pulls on a standing character; the reset after the move keeps that fall speed
    // from building up tick after tick.
    c.velocity.y += kGravity * Match::kTick;
    bool grounded = false;
    c.feet = queries.MoveCapsule(c.feet, Character::kRadius, c.height(), c.velocity * Match::kTick, kStepHeight,
                                 grounded);
    c.grounded = grounded;
    if (grounded && c.velocity.y < 0) c.velocity.y = 0;
}

Match::Match(Arena arena, std::uint64_t seed) : arena_(std::move(arena)), random_(seed) {
    // Spot i becomes pickups_[i], the same index SetPickupTaken uses.
    for (size_t i = 0; i < arena_.pickupSpots.size(); ++i) {
        Pickup p;
        p.kind = i % 2 == 0 ? Pickup::Kind::Ammo : Pickup::Kind::Health;
        p.name = p.kind == Pickup::Kind::Ammo ? "弹药" : "医疗包";
        p.position = arena_.pickupSpots[i];
        pickups_.push_back(p);
    }
}

int Match::AddCharacter(const std::string& name, int networkId, float health) {
    Character c;
    c.id = static_cast<int>(characters_.size());
    c.networkId = networkId;
    c.name = name;
    c.health = c.maxHealth = health;
    const auto& spawns = arena_.spawns;
    // Spawns are reused in turn when there are more characters than spots: with 24 spawns, id 24
    // starts where id 0 did.
    c.feet = spawns.empty() ? Vector3{} : spawns[static_cast<size_t>(c.id) % spawns.size()];
    // Face the middle of the field.
    c.yaw = std::atan2(-c.feet.x, -c.feet.z) / kDeg;
    // MoveCharacter copies the input's yaw every tick, so without this the first step would turn
    // the character back to 0.
    c.input.yaw = c.yaw;
    c.record = {networkId, 0, networkId == -1 ? "bots" : "players", 0, name};
    characters_.push_back(c);
    return c.id;
}

void Match::Step() {
    if (!started_) {
        started_ = true;
        startCount_ = static_cast<int>(characters_.size());
    }
    ++tick_;
    const double now = time();
    noises_.erase(std::remove_if(noises_.begin(), noises_.end(),
                                 [now](const Noise& n) { return now - n.time > kNoiseLife; }),
                  noises_.end());
    for (Pickup& p : pickups_)
        if (p.taken && now >= p.respawnAt) p.taken = false;
    // Once the match is over the clock, noises and pickups still advance, but characters no longer
    // act.
    if (over_) return;
    // Turns are taken in id order and take effect at once: a character killed by an earlier one
    // loses its turn this tick.
    for (Character& c : characters_) {
        c.fired = false;
        if (!c.alive || c.dying) continue;
        Move(c);
        Weapon& w = c.weapon;
        w.cooldown = std::max(0.0f, w.cooldown - kTick);
        if (w.reloading > 0) {
            w.reloading -= kTick;
            if (w.reloading <= 0) {
                // Rounds left in the magazine are kept. With 12 of 30 loaded and 10 carried, take
                // is min(18, 10) = 10, leaving 22 loaded and none carried.
                int take = std::min(w.magazineSize - w.magazine, w.carried);
                w.magazine += take;
                w.carried -= take;
                w.reloading = 0;
            }
        }
        // Tested before fire, so pressing both in one tick starts the reload and Shoot then
        // refuses the shot.
        if (c.input.reload && w.reloading <= 0 && w.magazine < w.magazineSize && w.carried > 0) w.reloading = w.reloadTime;
        if (c.input.fire) Shoot(c);
        TakePickups(c);
    }
    CheckOver();
}

void Match::Move(Character& c) { MoveCharacter(c, *queries_); }

// The world is tested first, and its distance then caps the character tests, so walls shield
// whoever stands behind them. Characters count as upright boxes that shrink when crouched.
// hit.character is written only when a character is hit, so pass a fresh RayHit.
bool Match::RayCast(Vector3 origin, Vector3 dir, float maxDistance, RayHit& hit, int ignore) const {
    bool any = queries_->RayCast(origin, dir, maxDistance, hit);
    float best = any ? hit.distance : maxDistance;
    for (const Character& c : characters_) {
        if (!c.alive || c.id == ignore) continue;
        Vector3 mn{c.feet.x - Character::kRadius, c.feet.y, c.feet.z - Character::kRadius};
        Vector3 mx{c.feet.x + Character::kRadius, c.feet.y + c.height(), c.feet.z + Character::kRadius};
        float t;
        if (RayBox(origin, dir, mn, mx, best, t) && t <= best) {
            best = t;
            any = true;
            hit.distance = t;
            hit.point = origin + dir * t;
            hit.character = c.id;
            hit.box = -1;
        }
    }
    return any;
}

// Only the world blocks sight, not characters. Points closer than 1e-4 count as visible, which
// also avoids dividing by a zero length.
bool Match::LineOfSight(Vector3 a, Vector3 b) const {
    Vector3 d = b - a;
    float len = d.magnitude();
    if (len < 1e-4f) return true;
    RayHit hit;
    return !queries_->RayCast(a, d / len, len, hit);
}

void Match::Shoot(Character& c) {
    Weapon& w = c.weapon;
    if (w.reloading > 0 || w.cooldown > 0) return;
    if (w.magazine <= 0) {
        // An empty magazine reloads by itself while ammunition is carried.
        if (w.carried > 0) w.reloading = w.reloadTime;
        return;
    }
    --w.magazine;
    w.cooldown = w.interval;
    c.fired = true;
    noises_.push_back({c.feet, c.id, time()});
    RayHit hit;
    // The ray starts inside the shooter's own box, hence its id is passed as the one to ignore.
    if (RayCast(c.eye(), c.Forward(), w.range, hit, c.id) && hit.character >= 0)
        Damage(characters_[static_cast<size_t>(hit.character)], c.id, w.damage);
}

void Match::Damage(Character& victim, int shooter, float amount) {
    // A dying character takes no more damage, so holdDeath is asked once for each time it goes
    // down.
    if (!victim.alive || victim.dying) return;
    victim.health -= amount;
    victim.lastHitBy = shooter;
    victim.hitMarkTime = static_cast<float>(time());
    if (victim.health <= 0) {
        victim.health = 0;
        Die(victim);
    }
}

// A held death leaves alive set, so the character still counts in AliveCount and keeps the match
// open until ResolveDeath or Revive is called.
void Match::Die(Character& c) {
    if (holdDeath && holdDeath(c)) {
        c.dying = true;
        return;
    }
    ResolveDeath(c.id);
}

void Match::ResolveDeath(int id) {
    Character& c = characters_[static_cast<size_t>(id)];
    // Makes a repeated call harmless: deaths, scores and messages are counted once.
    if (!c.alive) return;
    c.alive = false;
    c.dying = false;
    c.health = 0;
    ++c.record.deadCount;
    // alive is already cleared, so the count excludes this character: when one of four falls,
    // three remain and it ranks 4.
    c.rank = AliveCount() + 1;
    KillMessage msg;
    msg.victimName = c.name;
    if (c.lastHitBy >= 0 && c.lastHitBy != c.id) {
        Character& killer = characters_[static_cast<size_t>(c.lastHitBy)];
        msg.killerId = killer.networkId;
        msg.killerScore = ++killer.record.score;
    }
    // The callbacks can run inside Step's loop over characters_, so they must not add characters.
    // They also come before CheckOver, so over() is still false for the deciding kill.
    if (onKill) onKill(msg);
    if (onEliminated) onEliminated(c);
    CheckOver();
}

void Match::Revive(int id, float health) {
    Character& c = characters_[static_cast<size_t>(id)];
    // A resolved death cannot be undone. The health is taken as given, without a cap at maxHealth.
    if (!c.alive) return;
    c.dying = false;
    c.health = health;
}

void Match::TakePickups(Character& c) {
    for (Pickup& p : pickups_) {
        if (p.taken) continue;
        float dx = p.position.x - c.feet.x, dz = p.position.z - c.feet.z;
        // Reach is a flat circle plus a height limit, so an item a storey above or below is not
        // collected.
        if (dx * dx + dz * dz > kPickupRadius * kPickupRadius || std::fabs(p.position.y - c.feet.y) > 1.0f) continue;
        // At full health the kit stays on the ground for someone else.
        if (p.kind == Pickup::Kind::Health && c.health >= c.maxHealth) continue;
        if (p.kind == Pickup::Kind::Ammo) c.weapon.carried += 60;
        else c.health = std::min(c.maxHealth, c.health + 50);
        p.taken = true;
        p.respawnAt = time() + kPickupRespawn;
        if (onPickup) onPickup(c, p);
    }
}

int Match::AliveCount() const {
    int n = 0;
    for (const Character& c : characters_) n += c.alive ? 1 : 0;
    return n;
}

void Match::CheckOver() {
    // Before the first Step a match with one character or none is merely filling up, not finished.
    if (over_ || !started_ || AliveCount() > 1) return;
    for (const Character& c : characters_)
        if (c.dying) return;  // a revive offer is still open
    over_ = true;
    for (Character& c : characters_)
        if (c.alive) c.rank = 1;
}

std::vector<PlayerRecord> Match::Records() const {
    std::vector<PlayerRecord> out;
    for (const Character& c : characters_) out.push_back(c.record);
    return out;
}

}  // namespace jv::shooter
