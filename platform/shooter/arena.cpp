/*
 * Collision against axis-aligned boxes on a flat ground at y = 0, and the building of the standard
 * field. RayCast keeps the nearest hit by shrinking its range as it goes. MoveCapsule passes every
 * box to MoveCapsuleAmong, which moves sideways, pushes out of boxes and only then settles the
 * height. Standard places all boxes before it picks spawns and pickup spots, since those are
 * tested against what already stands.
 */
#include "platform/shooter/arena.h"

#include <algorithm>
#include <cmath>

namespace jv::shooter {

// Clips the range 0 to maxDistance against the box's two planes on each axis; the ray hits if
// something remains. From x = 0 along +x, a box from 2 to 4 gives tNear = 2, and a start inside
// the box gives 0. On a miss tNear is not written.
bool RayBox(Vector3 o, Vector3 d, Vector3 mn, Vector3 mx, float maxDistance, float& tNear) {
    float t0 = 0, t1 = maxDistance;
    const float os[3] = {o.x, o.y, o.z}, ds[3] = {d.x, d.y, d.z};
    const float mins[3] = {mn.x, mn.y, mn.z}, maxs[3] = {mx.x, mx.y, mx.z};
    for (int a = 0; a < 3; ++a) {
        // A ray parallel to these planes never crosses them, so the origin's position decides, and
        // a division by almost zero is avoided.
        if (std::fabs(ds[a]) < 1e-8f) {
            if (os[a] < mins[a] || os[a] > maxs[a]) return false;
            continue;
        }
        float inv = 1.0f / ds[a];
        float tA = (mins[a] - os[a]) * inv, tB = (maxs[a] - os[a]) * inv;
        // A negative direction meets the max plane first, so entry and exit must be swapped.
        if (tA > tB) std::swap(tA, tB);
        t0 = std::max(t0, tA);
        t1 = std::min(t1, tB);
        if (t0 > t1) return false;
    }
    tNear = t0;
    return true;
}

bool Arena::RayCast(Vector3 origin, Vector3 dir, float maxDistance, RayHit& hit) const {
    ++rays_;
    bool any = false;
    float best = maxDistance;
    // The ground counts as a box with no index.
    if (dir.y < -1e-6f && origin.y >= 0) {
        // From a height of 1.5 with dir.y = -0.5 the ground is reached at t = 3.
        float t = -origin.y / dir.y;
        if (t <= best) {
            best = t;
            any = true;
            hit.box = -1;
        }
    }
    for (size_t i = 0; i < boxes.size(); ++i) {
        float t;
        // Passing best as the limit rejects boxes behind the nearest hit so far. On a tie the
        // later box wins, also over the ground.
        if (RayBox(origin, dir, boxes[i].min, boxes[i].max, best, t) && t <= best) {
            best = t;
            any = true;
            hit.box = static_cast<int>(i);
        }
    }
    if (!any) return false;
    // Distance is counted in lengths of dir, so dir must be a unit vector for world units. When
    // nothing is hit, the caller's hit stays untouched.
    hit.distance = best;
    hit.point = origin + dir * best;
    hit.character = -1;
    return true;
}

float Arena::GroundUnder(Vector3 feet, float radius, float maxTop) const {
    float ground = 0;
    for (const ArenaBox& b : boxes) {
        if (b.max.y > maxTop || b.max.y <= ground) continue;
        if (feet.x + radius < b.min.x || feet.x - radius > b.max.x) continue;
        if (feet.z + radius < b.min.z || feet.z - radius > b.max.z) continue;
        ground = b.max.y;
    }
    return ground;
}

namespace {
// The same rule as Arena::GroundUnder over a list of pointers; a change to one belongs in the
// other too.
float GroundAmong(const std::vector<const ArenaBox*>& boxes, Vector3 feet, float radius, float maxTop) {
    float ground = 0;
    for (const ArenaBox* b : boxes) {
        if (b->max.y > maxTop || b->max.y <= ground) continue;
        if (feet.x + radius < b->min.x || feet.x - radius > b->max.x) continue;
        if (feet.z + radius < b->min.z || feet.z - radius > b->max.z) continue;
        ground = b->max.y;
    }
    return ground;
}
}  // namespace

Vector3 MoveCapsuleAmong(const std::vector<const ArenaBox*>& boxes, Vector3 feet, float radius, float height,
                         Vector3 delta, float stepHeight, bool& grounded) {
    Vector3 p = feet;
    p.x += delta.x;
    p.z += delta.z;
    // Push the circle out of every box that stands in the way at this height;
    // two passes settle corners where two boxes meet.
    for (int pass = 0; pass < 2; ++pass) {
        for (const ArenaBox* bp : boxes) {
            const ArenaBox& b = *bp;
            // Boxes low enough to step onto, or wholly above the head, do not block. With a
            // stepHeight of 0.5 at ground level, a top at 0.4 is passed and one at 1.2 blocks.
            if (b.max.y <= p.y + stepHeight || b.min.y >= p.y + height) continue;
            float cx = Clamp(p.x, b.min.x, b.max.x), cz = Clamp(p.z, b.min.z, b.max.z);
            float dx = p.x - cx, dz = p.z - cz;
            float d2 = dx * dx + dz * dz;
            if (d2 >= radius * radius) continue;
            if (d2 > 1e-10f) {
                float d = std::sqrt(d2);
                // Puts the centre exactly one radius from the nearest point of the box: with
                // radius 0.4 and a gap of 0.1, the push is 0.3.
                p.x = cx + dx / d * radius;
                p.z = cz + dz / d * radius;
            } else {
                // Centre inside the box: leave by the nearest side.
                float l = p.x - b.min.x, r = b.max.x - p.x, n = p.z - b.min.z, f = b.max.z - p.z;
                float m = std::min(std::min(l, r), std::min(n, f));
                if (m == l) p.x = b.min.x - radius;
                else if (m == r) p.x = b.max.x + radius;
                else if (m == n) p.z = b.min.z - radius;
                else p.z = b.max.z + radius;
            }
        }
    }
    p.y += delta.y;
    // The narrower circle lets the feet leave a ledge before the whole body has cleared it. Taking
    // the higher of the start and end heights catches fast falls: from 1 down to -3, a top at 0.8
    // is still found.
    float ground = GroundAmong(boxes, p, radius * 0.7f, std::max(feet.y, p.y) + stepHeight);
    grounded = false;
    // This also lifts the feet onto a step, from 0 to a top at 0.4. Feet higher above the ground
    // stay in the air, with grounded false.
    if (p.y <= ground + 1e-4f) {
        p.y = ground;
        grounded = true;
    }
    return p;
}

Vector3 Arena::MoveCapsule(Vector3 feet, float radius, float height, Vector3 delta, float stepHeight,
                           bool& grounded) const {
    // Kept per thread so its memory is reused between calls. The pointers are rebuilt each time
    // because boxes may have changed.
    thread_local std::vector<const ArenaBox*> all;
    all.clear();
    for (const ArenaBox& b : boxes) all.push_back(&b);
    return MoveCapsuleAmong(all, feet, radius, height, delta, stepHeight, grounded);
}

namespace {

// Takes the centre and full size, so a box 1.2 high needs a centre y of 0.6 to stand on the
// ground.
void Add(Arena& a, ArenaBox::Kind kind, Vector3 centre, Vector3 size) {
    a.boxes.push_back({centre - size * 0.5f, centre + size * 0.5f, kind});
}

// Tests x and z only. Tops up to 0.5 do not count as obstacles, so the 0.4 terraces may hold a
// spot but their 0.8 tier may not.
bool Clear(const Arena& a, Vector3 p, float margin) {
    for (const ArenaBox& b : a.boxes) {
        if (b.max.y <= 0.5f) continue;
        if (p.x > b.min.x - margin && p.x < b.max.x + margin && p.z > b.min.z - margin && p.z < b.max.z + margin)
            return false;
    }
    return std::fabs(p.x) < a.halfSize - margin && std::fabs(p.z) < a.halfSize - margin;
}

}  // namespace

Arena Arena::Standard() {
    using K = ArenaBox::Kind;
    Arena a;
    const float h = a.halfSize;
    // The fence.
    Add(a, K::Wall, {0, 2, h + 0.5f}, {2 * h + 2, 4, 1});
    // The inner faces lie exactly at halfSize, and the extra 2 in length closes the corners with
    // the side walls.
    Add(a, K::Wall, {0, 2, -h - 0.5f}, {2 * h + 2, 4, 1});
    Add(a, K::Wall, {h + 0.5f, 2, 0}, {1, 4, 2 * h});
    Add(a, K::Wall, {-h - 0.5f, 2, 0}, {1, 4, 2 * h});
    // Houses.
    const Vector3 houses[] = {{-22, 0, -20}, {20, 0, -24}, {-24, 0, 18}, {22, 0, 20}, {0, 0, -30}, {0, 0, 28}};
    for (Vector3 c : houses) Add(a, K::Building, {c.x, 3, c.z}, {8, 6, 7});
    // Low walls to hide behind.
    const Vector3 walls[] = {{-10, 0, -10}, {10, 0, 10}, {-12, 0, 8}, {12, 0, -8}, {-30, 0, 12}, {30, 0, -12},
                             {0, 0, -16}, {0, 0, 16}};
    for (int i = 0; i < 8; ++i) {
        bool alongX = i % 2 == 0;
        Add(a, K::Wall, {walls[i].x, 1.1f, walls[i].z}, alongX ? Vector3{7, 2.2f, 0.6f} : Vector3{0.6f, 2.2f, 7});
    }
    // Crate stacks.
    const Vector3 crates[] = {{-5, 0, 3},  {5, 0, -3},   {-16, 0, -4}, {16, 0, 4},   {-8, 0, 24},  {8, 0, -22},
                              {27, 0, -10}, {-27, 0, 10}, {-4, 0, -24}, {4, 0, 22},  {-18, 0, 30}, {18, 0, -32},
                              {32, 0, 28}, {-32, 0, -28}, {24, 0, 8},   {-24, 0, -8}};
    for (int i = 0; i < 16; ++i) {
        Vector3 c = crates[i];
        Add(a, K::Crate, {c.x, 0.6f, c.z}, {1.2f, 1.2f, 1.2f});
        Add(a, K::Crate, {c.x + 1.3f, 0.6f, c.z}, {1.2f, 1.2f, 1.2f});
        // Every third stack gets a crate spanning 1.2 to 2.4 in height, resting across the lower
        // two.
        if (i % 3 == 0) Add(a, K::Crate, {c.x + 0.6f, 1.8f, c.z}, {1.2f, 1.2f, 1.2f});
    }
    // Two stepped terraces in the middle, the little height of the field.
    Add(a, K::Floor, {-3, 0.2f, -3}, {10, 0.4f, 10});
    // Starts at 0.4, where the tier below ends, so each step up is 0.4.
    Add(a, K::Floor, {-3, 0.6f, -3}, {5, 0.4f, 5});
    Add(a, K::Floor, {14, 0.2f, 14}, {8, 0.4f, 8});

    // Spawns on two rings, only where nothing stands.
    for (int ring = 0; ring < 2 && a.spawns.size() < 24; ++ring) {
        float r = ring == 0 ? 34.0f : 20.0f;
        for (int k = 0; k < 32 && a.spawns.size() < 24; ++k) {
            // The second ring is turned by half a step, 5.625 degrees, and is used only if the
            // first gave fewer than 24 spawns.
            float ang = (k + 0.5f * ring) * 6.2831853f / 32;
            Vector3 p{r * std::cos(ang), 0, r * std::sin(ang)};
            if (Clear(a, p, 1.5f)) a.spawns.push_back(p);
        }
    }
    for (int k = 0; k < 12; ++k) {
        float ang = k * 6.2831853f / 12 + 0.26f;
        float r = k % 2 ? 12.0f : 26.0f;
        Vector3 p{r * std::cos(ang), 0, r * std::sin(ang)};
        // Blocked candidates are dropped without a replacement, so there may be fewer than 12
        // spots. The limit of 10 is above every box placed here.
        if (Clear(a, p, 1.0f)) a.pickupSpots.push_back({p.x, a.GroundUnder(p, 0.3f, 10), p.z});
    }
    return a;
}

}  // namespace jv::shooter
