#include "games/colour_dash/dash_field.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"

namespace jv {

namespace {

// Far above float rounding at the field's sizes (a few units), far below
// anything a bot could tell apart: a piece this near a yes/no line is left
// to the physics query.
constexpr double kSlack = 1e-3;
constexpr double kNone = std::numeric_limits<double>::infinity();

struct P {
    double x, y;
};
P operator-(P a, P b) { return {a.x - b.x, a.y - b.y}; }
double Dot(P a, P b) { return a.x * b.x + a.y * b.y; }
P Turn(P v, double degrees) {
    const double r = degrees * (3.14159265358979323846 / 180.0), c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// A collider's point, collider space to the world, as the physics builds its shape.
P WorldPoint(const Collider2D& c, Vector2 q) {
    const Transform& t = c.transform();
    const Vector3 scale = t.lossyScale();
    const P s{(static_cast<double>(q.x) + c.offset.x) * scale.x, (static_cast<double>(q.y) + c.offset.y) * scale.y};
    const P w = Turn(s, t.angle2D());
    return {t.position().x + w.x, t.position().y + w.y};
}

// What a ray learns of one piece: missed for sure, hit at a distance for
// sure, or perhaps hit at about that distance.
struct Seen {
    enum { Miss, Hit, Maybe } kind = Miss;
    double distance = kNone;
};

// Box2D's two-sided edge: crossed at a distance along the ray, between the ends.
Seen RayEdge(P origin, P dir, P a, P b) {
    const P e = b - a;
    const double length = std::sqrt(Dot(e, e));
    if (!(length > 0)) return {};
    const P along{e.x / length, e.y / length};
    const P normal{along.y, -along.x};
    const double offset = Dot(normal, a - origin);  // the origin's distance from the edge's line
    if (std::fabs(offset) <= kSlack) return {Seen::Maybe, 0};
    const double towards = Dot(normal, dir);
    if (towards == 0) return {};
    const double t = offset / towards;
    if (t < 0) return {};  // the line lies behind (the origin is off it by more than the slack)
    const P q{origin.x + t * dir.x, origin.y + t * dir.y};
    const double s = Dot(q - a, along);
    if (s < -kSlack || s > length + kSlack) return {};
    if (s <= kSlack || s >= length - kSlack || !std::isfinite(t)) return {Seen::Maybe, t};
    return {Seen::Hit, t};
}

// Box2D's circle: entered from outside (a ray from inside sees nothing of it).
Seen RayCircle(P origin, P dir, P centre, double radius) {
    const P s = origin - centre;
    const double ahead = -Dot(s, dir);  // the nearest approach's distance along the ray
    const double side2 = std::max(0.0, Dot(s, s) - ahead * ahead);
    if (side2 > (radius + kSlack) * (radius + kSlack)) return {};  // passes by (most figures)
    const double from = std::sqrt(Dot(s, s));
    if (from < radius - kSlack) return {};
    const double side = std::sqrt(side2);
    if (ahead <= 0 && from > radius + kSlack) return {};  // behind, and not touching the origin
    if (side > radius + kSlack) return {};
    const double enter = ahead - std::sqrt(std::max(0.0, radius * radius - side * side));
    if (from <= radius + kSlack || side >= radius - kSlack) return {Seen::Maybe, std::max(0.0, enter)};
    return {Seen::Hit, enter};
}

// Box2D's polygon, a box here, without its skin: entered from outside.
Seen RayBox(P origin, P dir, P centre, double angle, double hx, double hy) {
    const P o = Turn(origin - centre, -angle), d = Turn(dir, -angle);
    const double h[2] = {hx, hy}, p[2] = {o.x, o.y}, v[2] = {d.x, d.y};
    bool inside = true, edge = false;
    double enter = -kNone, leave = kNone;
    for (int k = 0; k < 2; ++k) {
        if (std::fabs(p[k]) > h[k] + kSlack) inside = false;
        else if (std::fabs(p[k]) >= h[k] - kSlack) edge = true;
        if (v[k] == 0) {
            if (std::fabs(p[k]) > h[k] + kSlack) return {};
            if (std::fabs(p[k]) >= h[k] - kSlack) edge = true;
            continue;
        }
        double t1 = (-h[k] - p[k]) / v[k], t2 = (h[k] - p[k]) / v[k];
        if (t1 > t2) std::swap(t1, t2);
        enter = std::max(enter, t1);
        leave = std::min(leave, t2);
    }
    if (inside && !edge) return {};
    if (edge) return {Seen::Maybe, std::max(0.0, enter)};
    if (leave < enter - kSlack || leave < 0) return {};
    if (enter < 0 || leave <= enter + kSlack) return {Seen::Maybe, std::max(0.0, enter)};
    return {Seen::Hit, enter};
}

}  // namespace

DashField::Ahead DashField::PhysicsWallAhead(Vector2 origin, Vector2 direction, float turnDistance) {
    RaycastHit2D hit = Physics2D::Raycast(origin, direction);
    return !hit ? Ahead::Nothing : hit.distance <= turnDistance ? Ahead::Near : Ahead::Far;
}

DashField::Ahead DashField::WallAhead(Vector2 origin, Vector2 direction, float turnDistance) const {
    auto physics = [&] { return PhysicsWallAhead(origin, direction, turnDistance); };
    const double dl = std::sqrt(static_cast<double>(direction.x) * direction.x + static_cast<double>(direction.y) * direction.y);
    // Only solid pieces are listed here: with triggers in the answer, ask the physics.
    if (Physics2D::queriesHitTriggers() || !(dl > 1e-6) || !std::isfinite(origin.x) || !std::isfinite(origin.y))
        return physics();
    const P o{origin.x, origin.y}, dir{direction.x / dl, direction.y / dl};
    double sure = kNone, maybe = kNone;
    auto see = [&](Seen s) {
        if (s.kind == Seen::Hit) sure = std::min(sure, s.distance);
        else if (s.kind == Seen::Maybe) maybe = std::min(maybe, s.distance);
    };
    for (Walls& w : walls_) {
        const EdgeCollider2D* walls = w.ref.get();
        if (!walls || !walls->isActiveAndEnabled() || walls->isTrigger) continue;
        if (w.version != walls->transform().version()) {
            w.version = walls->transform().version();
            w.segments.clear();
            const size_t n = walls->points.size();
            const size_t segments = walls->loop && n > 2 ? n : (n > 0 ? n - 1 : 0);
            w.tiny = false;
            for (size_t i = 0; i < segments; ++i) {
                const P a = WorldPoint(*walls, walls->points[i]), b = WorldPoint(*walls, walls->points[(i + 1) % n]);
                w.segments.push_back({a.x, a.y, b.x, b.y});
                // The physics leaves out a segment of almost no length.
                w.tiny = w.tiny || Dot(b - a, b - a) < 1e-4;
            }
        }
        if (w.tiny) return physics();
        for (const auto& e : w.segments) see(RayEdge(o, dir, {e[0], e[1]}, {e[2], e[3]}));
    }
    for (const Ref<Collider2D>& ref : figures_) {
        const Collider2D* figure = ref.get();
        if (!figure || !figure->isActiveAndEnabled() || figure->isTrigger) continue;
        const Rigidbody2D* rb = figure->attachedRigidbody();
        // A figure's circle sits on the middle of its own body; a body out of
        // the simulation is out of every query.
        if (figure->kind() != Collider2D::Kind::Circle || !rb || &rb->gameObject() != &figure->gameObject() ||
            !(figure->offset == Vector2{}))
            return physics();
        if (!rb->isActiveAndEnabled() || !rb->simulated()) continue;
        const Vector3 scale = figure->transform().lossyScale();
        const double radius = static_cast<const CircleCollider2D*>(figure)->radius *
                              std::max(std::fabs(static_cast<double>(scale.x)), std::fabs(static_cast<double>(scale.y)));
        const Vector2 at = rb->position();
        see(RayCircle(o, dir, {at.x, at.y}, radius));
    }
    for (const BoxCollider2D* box : boxes_.Live()) {
        if (!box->isActiveAndEnabled() || box->isTrigger) continue;
        if (box->attachedRigidbody()) return physics();  // the boxes stand on their own
        const Vector3 scale = box->transform().lossyScale();
        see(RayBox(o, dir, WorldPoint(*box, {0, 0}), box->transform().angle2D(), std::fabs(0.5 * box->size.x * scale.x),
                   std::fabs(0.5 * box->size.y * scale.y)));
    }
    // The answer with and without the unsure pieces: when they could change
    // it, or the nearest lies too near the turning distance, the physics decides.
    auto read = [&](double d, bool& unsure) {
        if (d == kNone) return Ahead::Nothing;
        if (std::fabs(d - turnDistance) <= kSlack) unsure = true;
        return d <= turnDistance ? Ahead::Near : Ahead::Far;
    };
    bool unsure = false;
    const Ahead without = read(sure, unsure);
    const Ahead with = read(std::min(sure, maybe), unsure);
    if (unsure || with != without) return physics();
    return with;
}

}  // namespace jv
