/*
 * Plays the computer-driven characters by writing a PlayerInput for each bot still in play, so
 * they move and shoot through the same Match code as others. In Drive, Perceive refreshes the
 * target every few ticks, then Think picks aim, fire and goal, SetGoal turns the goal into a
 * WalkGrid path and Steer follows it. BotBrain carries the state between ticks, with its times in
 * match seconds. Drive has to run before the Step that uses the inputs.
 */
#include "platform/shooter/bot.h"

#include <algorithm>
#include <cmath>
#include <queue>

namespace jv::shooter {

namespace {
constexpr float kDeg = 3.14159265f / 180.0f;
constexpr float kSightRange = 45, kHearRange = 35, kFov = 110;  // metres, metres, degrees of the whole cone
constexpr float kTurnRate = 300;                                 // degrees per second
constexpr double kPerceiveEvery = 0.2;
constexpr int kPathsPerTick = 3;  // path searches spread over ticks
// After this long a bot that sees nobody heads for the nearest enemy, so a
// match among hiders still ends.
constexpr double kHuntAfter = 40;

// Yaw 0 looks along +z and 90 along +x, as in Character::Forward, so x goes first into atan2.
float YawTo(Vector3 from, Vector3 to) { return std::atan2(to.x - from.x, to.z - from.z) / kDeg; }
// Up is negative, as in Forward: a point 1 m higher and 1 m away gives -45.
float PitchTo(Vector3 from, Vector3 to) {
    Vector3 d = to - from;
    float flat = std::sqrt(d.x * d.x + d.z * d.z);
    return -std::atan2(d.y, flat) / kDeg;
}
float Turn(float cur, float goal, float maxStep) { return cur + Clamp(DeltaAngle(cur, goal), -maxStep, maxStep); }
Vector3 Chest(const Character& c) { return c.feet + Vector3{0, c.height() * 0.7f, 0}; }
}  // namespace

// A cell is blocked when its centre lies in a box grown by the body radius plus 0.1 m. A half size
// of 40 with 1 m cells gives 80 x 80 cells.
WalkGrid::WalkGrid(const Arena& arena, float cell) : cell_(cell), origin_(-arena.halfSize) {
    n_ = static_cast<int>(std::ceil(2 * arena.halfSize / cell));
    blocked_.assign(static_cast<size_t>(n_ * n_), 0);
    const float margin = Character::kRadius + 0.1f;
    for (const ArenaBox& b : arena.boxes) {
        if (b.max.y <= 1.0f) continue;  // terraces are walked over
        for (int z = 0; z < n_; ++z)
            for (int x = 0; x < n_; ++x) {
                Vector3 c = Centre(x, z);
                if (c.x > b.min.x - margin && c.x < b.max.x + margin && c.z > b.min.z - margin &&
                    c.z < b.max.z + margin)
                    blocked_[static_cast<size_t>(z * n_ + x)] = 1;
            }
    }
    g_.assign(blocked_.size(), 0);
    from_.assign(blocked_.size(), -1);
    stamp_.assign(blocked_.size(), 0);
}

bool WalkGrid::Walkable(int cx, int cz) const {
    return cx >= 0 && cz >= 0 && cx < n_ && cz < n_ && !blocked_[static_cast<size_t>(cz * n_ + cx)];
}

// Writes the cell even when it returns false, which NearestWalkable relies on before clamping. It
// needs floor, since a cast would round -0.5 to 0 and count a point outside as inside.
bool WalkGrid::CellOf(Vector3 p, int& cx, int& cz) const {
    cx = static_cast<int>(std::floor((p.x - origin_) / cell_));
    cz = static_cast<int>(std::floor((p.z - origin_) / cell_));
    return cx >= 0 && cz >= 0 && cx < n_ && cz < n_;
}

Vector3 WalkGrid::Centre(int cx, int cz) const {
    return {origin_ + (cx + 0.5f) * cell_, 0, origin_ + (cz + 0.5f) * cell_};
}

// Clamps p onto the grid, then scans square rings 0 to 5 cells out. The first free cell in scan
// order wins, and cx and cz stay unset on false.
bool WalkGrid::NearestWalkable(Vector3 p, int& cx, int& cz) const {
    int x0, z0;
    CellOf(p, x0, z0);
    x0 = std::clamp(x0, 0, n_ - 1);
    z0 = std::clamp(z0, 0, n_ - 1);
    for (int r = 0; r < 6; ++r)
        for (int dz = -r; dz <= r; ++dz)
            for (int dx = -r; dx <= r; ++dx) {
                if (std::max(std::abs(dx), std::abs(dz)) != r) continue;
                if (Walkable(x0 + dx, z0 + dz)) {
                    cx = x0 + dx;
                    cz = z0 + dz;
                    return true;
                }
            }
    return false;
}

// Both ends snap to walkable cells. False leaves the path empty, whether no route exists or the
// 4000-cell cap was hit; true with an empty path means start and goal share a cell.
bool WalkGrid::FindPath(Vector3 fromP, Vector3 toP, std::vector<Vector3>& path) {
    path.clear();
    int sx, sz, gx, gz;
    if (!NearestWalkable(fromP, sx, sz) || !NearestWalkable(toP, gx, gz)) return false;
    // A new search number makes old g_ and from_ entries invalid without clearing the arrays.
    ++search_;
    const int start = sz * n_ + sx, goal = gz * n_ + gx;
    // The cost of an open route with these step costs: 3 cells by 1 gives 3 + 0.414, one diagonal
    // and two straight steps. It must not exceed the real cost, or paths stop being shortest.
    auto h = [&](int i) {
        float dx = static_cast<float>(std::abs(i % n_ - gx)), dz = static_cast<float>(std::abs(i / n_ - gz));
        return std::max(dx, dz) + 0.414f * std::min(dx, dz);
    };
    using Entry = std::pair<float, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    stamp_[static_cast<size_t>(start)] = search_;
    g_[static_cast<size_t>(start)] = 0;
    from_[static_cast<size_t>(start)] = -1;
    open.push({h(start), start});
    bool found = false;
    int expanded = 0;
    while (!open.empty() && expanded < 4000) {
        auto [f, cur] = open.top();
        open.pop();
        float gc = g_[static_cast<size_t>(cur)];
        // f - h gives the cost at the time of the push. A cell pushed at 5 and later improved to
        // 4.414 is still queued twice, and the dearer entry is dropped here.
        if (f - h(cur) > gc + 1e-3f) continue;  // stale entry
        if (cur == goal) {
            found = true;
            break;
        }
        ++expanded;
        int x = cur % n_, z = cur / n_;
        for (int dz = -1; dz <= 1; ++dz)
            for (int dx = -1; dx <= 1; ++dx) {
                if (!dx && !dz) continue;
                int nx = x + dx, nz = z + dz;
                if (!Walkable(nx, nz)) continue;
                if (dx && dz && (!Walkable(x + dx, z) || !Walkable(x, z + dz))) continue;  // no corner cutting
                int ni = nz * n_ + nx;
                float ng = gc + ((dx && dz) ? 1.414f : 1.0f);
                auto& st = stamp_[static_cast<size_t>(ni)];
                if (st == search_ && g_[static_cast<size_t>(ni)] <= ng) continue;
                st = search_;
                g_[static_cast<size_t>(ni)] = ng;
                from_[static_cast<size_t>(ni)] = cur;
                open.push({ng + h(ni), ni});
            }
    }
    if (!found) return false;
    for (int i = goal; i != start && i >= 0; i = from_[static_cast<size_t>(i)]) path.push_back(Centre(i % n_, i / n_));
    std::reverse(path.begin(), path.end());
    return true;
}

void BotDriver::Add(int characterId) {
    BotBrain b;
    b.id = characterId;
    brains_.push_back(b);
}

// Brains are served in list order from a shared path budget, refilled here each tick.
void BotDriver::Drive(Match& match) {
    pathsThisTick_ = 0;
    for (BotBrain& b : brains_) {
        Character& c = match.character(b.id);
        if (!c.alive || c.dying) continue;
        // An aimErrAt of -100 marks a brain that has not run yet. Copying the character's yaw
        // keeps the bot from swinging round from 0 at the start.
        if (match.tick() == 0 || b.aimErrAt < -50) {
            b.yaw = c.yaw;
            b.reaction = match.random().Range(0.25f, 0.55f);
            b.aimErrAt = -1;
        }
        // Perception is spread over the ticks: each bot looks every 0.2 s.
        std::int64_t period = static_cast<std::int64_t>(kPerceiveEvery / Match::kTick);
        // The id shifts each bot's turn: with a period of 10, bot 3 looks on ticks 7, 17 and 27.
        // The tick must not exceed 0.2 s, or the period becomes zero.
        if ((match.tick() + b.id) % period == 0) Perceive(match, b);
        PlayerInput in;
        in.sequence = static_cast<std::uint32_t>(match.tick());
        Think(match, b, in);
        match.SetInput(b.id, in);
    }
}

// Picks the nearest visible character. The cheap distance and angle tests come first, and bestD
// shrinks with each find, so fewer rays are cast.
void BotDriver::Perceive(Match& match, BotBrain& b) {
    Character& me = match.character(b.id);
    const Vector3 eye = me.eye();
    int best = -1;
    float bestD = kSightRange;
    for (const Character& o : match.characters()) {
        if (o.id == b.id || !o.alive) continue;
        float d = Vector3::Distance(o.feet, me.feet);
        if (d >= bestD) continue;
        // Inside the view cone, or close enough to sense behind.
        float off = std::fabs(DeltaAngle(me.yaw, YawTo(me.feet, o.feet)));
        if (off > kFov / 2 && d > 6) continue;
        ++rays_;
        if (!match.LineOfSight(eye, Chest(o))) continue;
        best = o.id;
        bestD = d;
    }
    const double now = match.time();
    if (best >= 0) {
        // A new target, or one unseen for over a second, restarts the reaction delay and the aim's
        // settling; shorter gaps keep both.
        if (best != b.target || now - b.lastSeen > 1.0) {
            b.seenAt = now;
            b.reaction = match.random().Range(0.25f, 0.55f);
        }
        b.target = best;
        b.lastSeen = now;
        b.lastKnown = match.character(best).feet;
        return;
    }
    // Nothing in sight: a shot nearby makes it turn and go to look.
    for (const Noise& n : match.noises()) {
        if (n.source == b.id || Vector3::Distance(n.position, me.feet) > kHearRange) continue;
        // A bot that saw its target within the last second ignores noises.
        if (now - b.lastSeen < 1.0) break;
        b.lastKnown = n.position;
        b.yaw = Turn(b.yaw, YawTo(me.feet, n.position), 90);
        if (now >= b.goalUntil) SetGoal(match, b, n.position, now + 4);
        break;
    }
}

// When the tick's budget is spent nothing in the brain changes, so an expired goal stays expired
// and the caller asks again. A failed search still sets the goal but leaves no path to follow.
void BotDriver::SetGoal(Match& match, BotBrain& b, Vector3 goal, double until) {
    if (pathsThisTick_ >= kPathsPerTick) return;  // try again next tick
    ++pathsThisTick_;
    b.goal = goal;
    b.goalUntil = until;
    b.pathIndex = 0;
    grid_.FindPath(match.character(b.id).feet, goal, b.path);
    b.stuckCheckAt = match.time() + 1.0;
    b.stuckFrom = match.character(b.id).feet;
}

// Tries eight random spots 3 to 10 m away and takes the first whose point 1 m above the ground is
// hidden from the threat's eye level. The threat is given by its feet position.
bool BotDriver::FindCover(Match& match, BotBrain& b, Vector3 threat) {
    Character& me = match.character(b.id);
    Vector3 threatEye = threat + Vector3{0, 1.6f, 0};
    for (int k = 0; k < 8; ++k) {
        float ang = match.random().Range(0.0f, 360.0f) * kDeg;
        float r = match.random().Range(3.0f, 10.0f);
        Vector3 p{me.feet.x + r * std::sin(ang), 0, me.feet.z + r * std::cos(ang)};
        int cx, cz;
        if (!grid_.NearestWalkable(p, cx, cz)) continue;
        Vector3 c = grid_.Centre(cx, cz);
        ++rays_;
        if (match.LineOfSight(threatEye, c + Vector3{0, 1.0f, 0})) continue;
        SetGoal(match, b, c, match.time() + 3.0);
        b.inCover = true;
        return true;
    }
    return false;
}

void BotDriver::Think(Match& match, BotBrain& b, PlayerInput& in) {
    Character& me = match.character(b.id);
    const double now = match.time();
    const float dt = Match::kTick;
    // The 0.6 s must stay longer than the 0.2 s between looks, or the target would drop out
    // between them.
    bool hasTarget = b.target >= 0 && match.character(b.target).alive && now - b.lastSeen < 0.6;
    if (b.target >= 0 && !match.character(b.target).alive) b.target = -1;

    float wantYaw = b.yaw, wantPitch = 0;
    if (hasTarget) {
        const Character& t = match.character(b.target);
        // A fresh error every 0.3 s, smaller the longer it has been tracking.
        if (now - b.aimErrAt > 0.3) {
            float tracking = static_cast<float>(now - b.seenAt);
            // Wider at range, as a thumb on a phone aims.
            float d = Vector3::Distance(t.feet, me.feet);
            // At first sight from 30 m the error is up to 8 * 1.6 = 12.8 degrees either way; after
            // some 2.2 s it settles at 1.5 * 1.6 = 2.4.
            float spread = std::max(1.5f, 8.0f - 3.0f * tracking) * (0.6f + d / 30.0f);
            b.aimErrYaw = match.random().Range(-spread, spread);
            b.aimErrPitch = match.random().Range(-spread, spread) * 0.5f;
            b.aimErrAt = now;
        }
        // The error shifts the wanted aim itself, so the firing test below passes once the bot
        // settles on the shifted point, and shots can miss.
        wantYaw = YawTo(me.eye(), Chest(t)) + b.aimErrYaw;
        wantPitch = PitchTo(me.eye(), Chest(t)) + b.aimErrPitch;
        bool hurt = me.health < me.maxHealth * 0.35f;
        bool reloading = me.weapon.reloading > 0;
        if ((hurt || reloading) && !b.inCover) FindCover(match, b, t.feet);
        if (!b.inCover && now >= b.goalUntil) {
            // Close in to mid range, strafing a little.
            float d = Vector3::Distance(t.feet, me.feet);
            Vector3 g = d > 15 ? t.feet : me.feet + Vector3{match.random().Range(-4.0f, 4.0f), 0, match.random().Range(-4.0f, 4.0f)};
            SetGoal(match, b, g, now + 1.5);
        }
        float err = std::fabs(DeltaAngle(b.yaw, wantYaw)) + std::fabs(b.pitch - wantPitch);
        // Bursts of about half a second with short pauses between them.
        bool burst = std::fmod(now + b.id * 0.37, 0.9) < 0.5;
        in.fire = now - b.seenAt >= b.reaction && err < 6 && !reloading && burst;
    } else {
        b.inCover = b.inCover && now < b.goalUntil;
        if (now >= b.goalUntil || b.path.empty() || b.pathIndex >= b.path.size()) {
            // Short of ammunition or health: the nearest pickup of that kind.
            bool lowAmmo = me.weapon.carried + me.weapon.magazine < 40;
            bool lowHealth = me.health < me.maxHealth * 0.6f;
            const Pickup* best = nullptr;
            float bestD = 1e9f;
            for (const Pickup& p : match.pickups()) {
                if (p.taken) continue;
                // Health is only taken when hurt: a full bot would stand on it for ever.
                bool usable = p.kind == Pickup::Kind::Ammo || me.health < me.maxHealth;
                bool wanted = (p.kind == Pickup::Kind::Ammo && lowAmmo) || (p.kind == Pickup::Kind::Health && lowHealth);
                float d = Vector3::Distance(p.position, me.feet);
                // Within 8 m a bot also takes what it is not short of, provided it can use it.
                if (usable && (wanted || d < 8) && d < bestD) best = &p, bestD = d;
            }
            if (best) {
                SetGoal(match, b, best->position, now + 8);
            } else if (now > kHuntAfter || match.random().Value() < 0.1f) {
                // kHuntAfter is compared with match time. Before it, one choice in ten goes this
                // way, and the nearest enemy is taken whether seen or not.
                int near = -1;
                float nd = 1e9f;
                for (const Character& o : match.characters())
                    if (o.alive && o.id != b.id && Vector3::Distance(o.feet, me.feet) < nd)
                        near = o.id, nd = Vector3::Distance(o.feet, me.feet);
                if (near >= 0) SetGoal(match, b, match.character(near).feet, now + 5);
            } else {
                float h = match.arena().halfSize - 3;
                SetGoal(match, b, {match.random().Range(-h, h), 0, match.random().Range(-h, h)}, now + 12);
            }
        }
        if (me.weapon.magazine < 10 && me.weapon.carried > 0) in.reload = true;
    }

    float moveYaw = 0;
    bool moving = false;
    // Steer comes before the turn because a bot without a target looks where it walks.
    Steer(match, b, in, moveYaw, moving);
    if (!hasTarget && moving) wantYaw = moveYaw;
    b.yaw = Turn(b.yaw, wantYaw, kTurnRate * dt);
    b.pitch = Turn(b.pitch, wantPitch, kTurnRate * dt);
    in.yaw = b.yaw;
    in.pitch = b.pitch;
    if (moving) {
        // The wanted direction in the view's frame.
        float rel = (moveYaw - b.yaw) * kDeg;
        in.moveX = std::sin(rel);
        in.moveZ = std::cos(rel);
    }
    in.crouch = b.inCover && hasTarget && me.weapon.reloading > 0;
}

void BotDriver::Steer(Match& match, BotBrain& b, PlayerInput& in, float& moveYaw, bool& moving) {
    Character& me = match.character(b.id);
    while (b.pathIndex < b.path.size()) {
        Vector3 w = b.path[b.pathIndex];
        float dx = w.x - me.feet.x, dz = w.z - me.feet.z;
        // A waypoint counts as reached within 0.6 m (0.36 squared). Height is left out because
        // waypoints have y = 0 while the feet may be on a terrace.
        if (dx * dx + dz * dz > 0.36f) break;
        ++b.pathIndex;
    }
    if (b.pathIndex >= b.path.size()) return;
    moveYaw = YawTo(me.feet, b.path[b.pathIndex]);
    moving = true;
    const double now = match.time();
    if (now >= b.stuckCheckAt) {
        // Barely moved in a second: jump, and look for a new way.
        if (Vector3::Distance(me.feet, b.stuckFrom) < 0.5f) {
            in.jump = true;
            // Think has already run this tick, so the expired goal is replaced on the next one.
            b.goalUntil = now;
        }
        b.stuckCheckAt = now + 1.0;
        b.stuckFrom = me.feet;
    }
}

}  // namespace jv::shooter
