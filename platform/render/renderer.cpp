/*
 * Draws a World in screen pixels, back to front: 3D solids, then flat shapes, then widgets, with
 * host overlays as a separate pass on top. Draw fixes the frame's size and view and clears the
 * surface, then hands one Painter through the three stages. DrawMeshes has to come first, because
 * it opens the 2D canvas that the other two paint into. Shapes are built in object space as
 * Shape2D, sorted, projected to pixels and then painted, while widgets get their rectangles from
 * UiLayout. DrawOverlays opens its own canvas pass and relies on the width and height the last
 * Draw stored.
 */
#include "platform/render/renderer.h"

#include <algorithm>
#include <cmath>

#include <epoxy/gl.h>

#include "platform/input/input.h"
#include "platform/physics2d/physics2d.h"
#include "platform/render/art.h"
#include "platform/render/canvas2d.h"
#include "platform/render/mesh_pass.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/painter.h"
#include "platform/render/shape_renderer.h"
#include "platform/render/ui_layout.h"

namespace jv {

namespace {

// An object's world pose, read once per shape.
struct Pose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale{1, 1, 1};
    // Scales, then rotates, then moves. A 2D point lies in the object's local z = 0 plane: with
    // position (1, 0, 0), no rotation and scale 2, the point (0.5, 0) lands at (2, 0, 0).
    Vector3 Apply(Vector2 l) const { return position + rotation * Vector3{l.x * scale.x, l.y * scale.y, 0}; }
    Vector3 Apply(Vector3 l) const { return position + rotation * Vector3::Scale(scale, l); }
};

Pose PoseOf(const Transform& t) { return {t.position(), t.rotation(), t.lossyScale()}; }

// The larger axis, without its sign, so a mirrored object still gets positive widths and radii:
// scale (-3, 2) gives 3.
float MaxScale2D(const Pose& p) { return std::max(std::fabs(p.scale.x), std::fabs(p.scale.y)); }

Color Fade(Color c, float alpha) { return c.WithAlpha(c.a * alpha); }

// Weights green most, as the eye does. The weights add up to 1, so white gives 1, and alpha plays
// no part.
float Luminance(Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

// One 2D thing to draw, in object space.
struct Shape2D {
    std::vector<Vector2> outline;  // filled area, or the line's points
    bool area = true;              // false: a line of lineWidth
    bool closed = true;
    float lineWidth = 0.1f;        // world units
    Color fill, outlineColor;
    float outlineWidth = 0;        // world units
    ShapeRenderer::Art art = ShapeRenderer::Art::Plain;
    // Below zero means no seat marker.
    int seat = -1;
    Vector2 centre;                // art: the shape's middle and half extents
    Vector2 half{0.5f, 0.5f};
    // Such an outline must be posed with scale 1, or the scale would count twice; ToScreen and
    // DrawArt both reset it.
    bool prescaled = false;        // outline already carries the object's scale
};

// Points run from +x towards +y. The first point isn't repeated at the end, so whoever draws the
// outline must close it.
std::vector<Vector2> LocalCircle(Vector2 c, float r, int n) {
    std::vector<Vector2> out;
    for (int i = 0; i < n; ++i) {
        float a = 2.0f * kPi * static_cast<float>(i) / n;
        out.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return out;
}

std::vector<Vector2> LocalRect(Vector2 c, Vector2 size, float corner, int cornerSegments) {
    Vector2 h = size * 0.5f;
    // Keeps the corner within half the shorter side, so that opposite arcs can't cross: a 4 by 2
    // rectangle asked for corner 3 gets 1.
    corner = Clamp(corner, 0, std::min(std::fabs(h.x), std::fabs(h.y)));
    // Square corners need no arcs. Returning here also keeps the division by cornerSegments below
    // out of reach for box colliders, which pass 0 segments.
    if (corner <= 0) return {{c.x - h.x, c.y - h.y}, {c.x + h.x, c.y - h.y}, {c.x + h.x, c.y + h.y}, {c.x - h.x, c.y + h.y}};
    std::vector<Vector2> out;
    // Arc centres in order: lower right, upper right, upper left, lower left. This matches the
    // start angles below, which begin at -90 degrees and advance 90 per corner.
    const Vector2 centres[4] = {{c.x + h.x - corner, c.y - h.y + corner},
                                {c.x + h.x - corner, c.y + h.y - corner},
                                {c.x - h.x + corner, c.y + h.y - corner},
                                {c.x - h.x + corner, c.y - h.y + corner}};
    for (int k = 0; k < 4; ++k) {
        float start = -kPi * 0.5f + k * kPi * 0.5f;
        // Both ends of the arc are included, so the straight sides arise from joining one arc's
        // last point to the next arc's first. With 2 segments the outline has 4 * 3 = 12 points.
        for (int i = 0; i <= cornerSegments; ++i) {
            float a = start + kPi * 0.5f * static_cast<float>(i) / cornerSegments;
            out.push_back({centres[k].x + corner * std::cos(a), centres[k].y + corner * std::sin(a)});
        }
    }
    return out;
}

// Two half circles joined by straight sides, running along the longer axis. The radius is half the
// shorter side and the arc centres sit `half` from the middle: size 1 by 3 gives radius 0.5 and
// centres 1 above and below.
std::vector<Vector2> LocalCapsule(Vector2 c, Vector2 size, int n) {
    bool upright = std::fabs(size.y) >= std::fabs(size.x);
    float r = (upright ? std::fabs(size.x) : std::fabs(size.y)) * 0.5f;
    float half = std::max(0.0f, (upright ? std::fabs(size.y) : std::fabs(size.x)) * 0.5f - r);
    std::vector<Vector2> out;
    int m = std::max(4, n / 2);
    for (int end = 0; end < 2; ++end) {
        float sign = end == 0 ? 1.0f : -1.0f;
        for (int i = 0; i <= m; ++i) {
            // An upright capsule starts its first arc at 0 degrees to cover the top; a lying one
            // starts at -90 to cover the right end. The second arc begins 180 degrees on, which
            // keeps the points in one turning direction.
            float a = (upright ? 0.0f : -kPi * 0.5f) + kPi * end + kPi * static_cast<float>(i) / m;
            Vector2 centre = upright ? Vector2{c.x, c.y + sign * half} : Vector2{c.x + sign * half, c.y};
            out.push_back({centre.x + r * std::cos(a), centre.y + r * std::sin(a)});
        }
    }
    return out;
}

// The middle and half extents of the bounding box, not the centroid. An empty list leaves both
// outputs as the caller set them.
void Bounds(const std::vector<Vector2>& pts, Vector2& centre, Vector2& half) {
    if (pts.empty()) return;
    Vector2 lo = pts[0], hi = pts[0];
    for (auto& p : pts) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    centre = (lo + hi) * 0.5f;
    half = (hi - lo) * 0.5f;
}

// 32-bit FNV-1a; the unsigned multiply is meant to wrap. Reading bytes as unsigned char keeps
// those above 127 from being sign-extended, so a name hashes alike on all platforms.
std::uint32_t NameHash(const std::string& s) {
    std::uint32_t h = 2166136261u;
    for (unsigned char ch : s) h = (h ^ ch) * 16777619u;
    return h;
}

// An object with no body on itself or its parents counts as static. A kinematic body doesn't,
// since it may move.
bool IsStaticObject(const GameObject& o) {
    auto* body = o.GetComponentInParent<Rigidbody2D>();
    return !body || body->bodyType() == RigidbodyType2D::Static;
}

// The look of an object drawn from its colliders alone.
void StyleFromObject(const GameObject& o, const Collider2D& col, Shape2D& s, int& order) {
    static const std::uint32_t kPalette[] = {0xE0A458, 0xC06C84, 0x6C9A8B, 0xF2D0A4, 0x9B8AC4, 0x5FB3B3};
    int seat = SeatOfPiece(o);
    s.outlineColor = Color(0, 0, 0, 0.5f);
    s.outlineWidth = 0.04f;
    // Trigger areas first: a sensor ring round a piece must not hide the field.
    if (col.isTrigger) {
        s.fill = Color(1, 1, 1, 0.1f);
        s.outlineColor = Color(1, 1, 1, 0.3f);
        // Above static ground at -10, but below hazards and loose objects at 0 and pieces at 10.
        order = -5;
    } else if (seat >= 0) {
        s.fill = SeatColor(seat);
        s.outlineColor = SeatColor(seat).Scaled(0.45f);
        s.outlineWidth = 0.06f;
        s.seat = seat;
        s.art = ShapeRenderer::Art::Piece;
        order = 10;
    } else if (o.tag == "Hazard") {
        s.fill = Color::Hex(0xFF7043);
        order = 0;
    } else if (IsStaticObject(o)) {
        s.fill = o.tag == "Ground" ? Color::Hex(0x6B7A8F) : Color::Hex(0x8D9BB0);
        order = -10;
    } else {
        // Colour follows the name, so objects with the same name look alike and keep their colour
        // between runs. The 6 must match the length of kPalette.
        s.fill = Color::Hex(kPalette[NameHash(o.name) % 6]);
        order = 0;
    }
}

// Fills in geometry alone; colours and order come from StyleFromObject afterwards. Returns false
// for an unhandled collider type or too few points, and the caller then draws nothing for that
// collider.
bool ShapeFromCollider(const Collider2D& col, const Pose& pose, float ppu, Shape2D& s) {
    if (auto* b = dynamic_cast<const BoxCollider2D*>(&col)) {
        s.outline = LocalRect(b->offset, b->size, 0, 0);
    } else if (auto* c = dynamic_cast<const CircleCollider2D*>(&col)) {
        // A circle collider stays round under uneven scale: radius times the larger axis.
        float k = MaxScale2D(pose);
        // With radius 0.5 and scale (2, 3) the circle gets radius 1.5. The offset below is still
        // scaled per axis, so the centre stays where the object's transform puts it.
        float r = c->radius * k;
        Vector2 centre{c->offset.x * pose.scale.x, c->offset.y * pose.scale.y};
        s.outline = LocalCircle(centre, r, Painter::SegmentsFor(r * ppu));
        // Rotation and position are still to be applied; just the scale is done.
        s.prescaled = true;
    } else if (auto* p = dynamic_cast<const PolygonCollider2D*>(&col)) {
        if (p->points.size() < 3) return false;
        for (auto& pt : p->points) s.outline.push_back(pt + p->offset);
    } else if (auto* e = dynamic_cast<const EdgeCollider2D*>(&col)) {
        if (e->points.size() < 2) return false;
        for (auto& pt : e->points) s.outline.push_back(pt + e->offset);
        s.area = false;
        s.closed = e->loop;
        s.lineWidth = 0.08f;
    } else {
        return false;
    }
    // DrawArt places its figures from this box, so it must be taken after the outline is complete.
    Bounds(s.outline, s.centre, s.half);
    return true;
}

bool ShapeFromRenderer(const ShapeRenderer& r, const Pose& pose, float ppu, bool first, Shape2D& s) {
    // Pixels per local unit on the larger axis, used just to choose how finely curves are split.
    float pxScale = ppu * MaxScale2D(pose);
    switch (r.shape) {
        case ShapeRenderer::Shape::Rectangle:
            // One corner is a quarter of a circle, so it takes a quarter of the segments, but at
            // least 2 to stay visibly round.
            s.outline = LocalRect(r.offset, r.size, r.cornerRadius,
                                  std::max(2, Painter::SegmentsFor(r.cornerRadius * pxScale) / 4));
            break;
        case ShapeRenderer::Shape::Circle:
            // Unlike a circle collider, this outline is left unscaled, so uneven object scale
            // turns it into an ellipse.
            s.outline = LocalCircle(r.offset, r.radius, Painter::SegmentsFor(r.radius * pxScale));
            break;
        case ShapeRenderer::Shape::Capsule:
            s.outline = LocalCapsule(r.offset, r.size,
                                     Painter::SegmentsFor(std::min(std::fabs(r.size.x), std::fabs(r.size.y)) * 0.5f * pxScale));
            break;
        case ShapeRenderer::Shape::Polygon:
            if (r.points.size() < 3) return false;
            for (auto& pt : r.points) s.outline.push_back(pt + r.offset);
            break;
        case ShapeRenderer::Shape::Line:
            if (r.points.size() < 2) return false;
            for (auto& pt : r.points) s.outline.push_back(pt + r.offset);
            s.area = false;
            s.closed = r.loop;
            s.lineWidth = r.lineWidth;
            break;
    }
    s.fill = Fade(r.color, r.alpha);
    s.outlineColor = Fade(r.outlineColor, r.alpha);
    s.outlineWidth = r.outlineWidth;
    if (!r.filled && s.area) {
        // An unfilled shape is its outline in the main colour.
        s.outlineColor = s.fill;
        s.outlineWidth = std::max(r.outlineWidth, r.lineWidth);
        s.fill = s.fill.WithAlpha(0);
    }
    s.art = r.art;
    // An explicit seat wraps into 0 to 3, so 5 becomes 1. A renderer set to take the object's seat
    // gets it just when it is the first enabled one, so an object built from several such shapes
    // shows one marker.
    s.seat = r.seat >= 0 ? (r.seat & 3)
             : (r.seat == ShapeRenderer::kSeatOfObject && first) ? SeatOfPiece(r.gameObject())
                                                                 : -1;
    Bounds(s.outline, s.centre, s.half);
    return true;
}

struct Item2D {
    int order = 0;
    float depth = 0;
    // The object's place in the world's list, shared by all shapes of that object.
    size_t index = 0;
    Shape2D shape;
    Pose pose;
};

}  // namespace

Renderer::Renderer(RenderSurface& surface, std::string fontPath)
    : surface_(surface),
      canvas_(std::make_unique<Canvas2D>()),
      meshes_(std::make_unique<MeshPass>()),
      text_(std::move(fontPath)) {}

// Defined here because destroying the canvas and mesh pass needs their complete types, which the
// includes above provide.
Renderer::~Renderer() = default;

void Renderer::Draw(World& world) {
    stats_ = {};
    surface_.Size(width_, height_);
    // A surface reported as zero in size is treated as one pixel, so later divisions by width or
    // height stay defined.
    width_ = std::max(1, width_);
    height_ = std::max(1, height_);
    // The screen size and the managers' Apply come before the view is built below, so that camera
    // changes they make count in this frame.
    CameraManager::SetScreenSize(width_, height_);
    for (CameraManager* m : world.FindObjectsOfType<CameraManager>())
        if (m->isActiveAndEnabled()) m->Apply();
    text_.BeginFrame();

    // Prefers the main camera, then the first active one found. With neither, the default view and
    // a fixed background colour are used, so the surface is still cleared and drawn.
    Camera* cam = Camera::main();
    if (!cam || !cam->isActiveAndEnabled()) {
        cam = nullptr;
        for (Camera* c : world.FindObjectsOfType<Camera>())
            if (c->isActiveAndEnabled()) {
                cam = c;
                break;
            }
    }
    view_ = cam ? CameraView(*cam, width_, height_) : CameraView::Default(width_, height_);
    Color bg = cam ? cam->background : Color::Hex(0x2B3A55);
    surface_.Bind();
    // glClear honours the depth mask: if an earlier pass left depth writes off, the depth buffer
    // would keep its old contents.
    glDepthMask(GL_TRUE);
    // The background's own alpha is ignored; the cleared surface is opaque.
    glClearColor(Clamp01(bg.r), Clamp01(bg.g), Clamp01(bg.b), 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    Painter p(*canvas_);
    DrawMeshes(world, p);
    DrawShapes(world, p);
    DrawWidgets(world, p);
    stats_.triangles2D = canvas_->triangles();
    p.Flush();
}

// --- 3D --------------------------------------------------------------------------------

void Renderer::DrawMeshes(World& world, Painter& p) {
    stats_.faces = meshes_->Draw(world, view_);
    // 2D goes over the solids; its depth starts afresh only if they used it.
    canvas_->Begin(width_, height_, stats_.faces == 0);
    // Seat markers float above their solids, drawn flat on the screen.
    const Vector3 camPos = view_.position();
    for (auto& o : world.objects()) {
        if (!o->activeInHierarchy() || o->IsDestroying()) continue;
        for (MeshRenderer* m : o->GetComponents<MeshRenderer>()) {
            if (!m->enabled()) continue;
            // The renderer's own seat wins over the seat of the piece the object belongs to. If
            // both are negative there is no marker.
            int seat = m->seat >= 0 ? m->seat : SeatOfPiece(*o);
            if (seat < 0) continue;
            Pose pose = PoseOf(o->transform());
            float height = m->mesh == MeshRenderer::Mesh::Custom && m->custom ? m->custom->boundsMax.y : m->size.y * 0.5f;
            // Height and offset are local and follow the object's scale and rotation. The 0.45 is
            // added after posing, so it is a straight lift in world units: a cube of size 2 at the
            // origin with scale 1 gets its marker at y = 1.45.
            Vector3 top = pose.Apply(Vector3{0, height, 0} + m->offset) + Vector3{0, 0.45f, 0};
            Vector3 sp;
            if (!view_.WorldToScreen(top, sp)) continue;
            // 0.45 world units in pixels, shrinking with distance under perspective, then held
            // between 14 and 90 to stay legible. With 50 pixels per unit, camera z -10 and depth
            // 20: 0.45 * 50 * 10 / 20 = 11.25, raised to 14. The 0.5 floor on depth prevents a
            // huge or undefined ratio close to the camera.
            float size = std::clamp(0.45f * view_.pixelsPerUnit() *
                                        (view_.orthographic() ? 1.0f : std::fabs(camPos.z) / std::max(0.5f, sp.z)),
                                    14.0f, 90.0f);
            Vector2 at{sp.x, sp.y};
            p.FillCircle(at, size * 0.62f, SeatColor(seat));
            DrawSeatMarker(p, text_, at, size * 0.8f, seat, Color(1, 1, 1, 0.95f), SeatColor(seat).Scaled(0.5f));
        }
    }
}

// --- 2D --------------------------------------------------------------------------------

namespace {

// Projects an outline to pixels, one output point per input point. A single point that fails to
// project clears `visible`, and DrawShapes then drops the whole shape rather than drawing it
// distorted.
std::vector<Vector2> ToScreen(const CameraView& view, const Pose& pose, const std::vector<Vector2>& pts,
                              bool prescaled, bool& visible) {
    std::vector<Vector2> out;
    out.reserve(pts.size());
    visible = true;
    Pose pr = pose;
    if (prescaled) pr.scale = {1, 1, 1};
    for (auto& pt : pts) {
        Vector3 s;
        if (!view.WorldToScreen(pr.Apply(pt), s)) visible = false;
        out.push_back({s.x, s.y});
    }
    return out;
}

void DrawArt(Painter& p, TextCache& text, const CameraView& view, const Item2D& it) {
    const Shape2D& s = it.shape;
    Pose pose = it.pose;
    if (s.prescaled) pose.scale = {1, 1, 1};
    Vector3 c3, up3, right3;
    // Projecting the centre, the top middle and the right middle gives the shape's own axes on
    // screen, so the art follows rotation, mirroring and perspective.
    view.WorldToScreen(pose.Apply(s.centre), c3);
    view.WorldToScreen(pose.Apply(s.centre + Vector2{0, s.half.y}), up3);
    view.WorldToScreen(pose.Apply(s.centre + Vector2{s.half.x, 0}), right3);
    Vector2 c{c3.x, c3.y};
    Vector2 up = Vector2{up3.x, up3.y} - c, right = Vector2{right3.x, right3.y} - c;
    float extent = std::min(up.magnitude(), right.magnitude());
    // Too small to show detail. As extent is the shorter axis, this also keeps zero-length vectors
    // away from the normalizing below.
    if (extent < 2) return;
    Vector2 upDir = up.normalized(), rightDir = right.normalized();

    switch (s.art) {
        case ShapeRenderer::Art::Plain: {
            if (s.seat < 0) break;
            float a = up.magnitude(), b = right.magnitude(), small = std::min(a, b);
            // A long shape has free room beside its short side, so its marker may be larger than
            // that half extent: half extents 30 and 10 give 15, while 12 and 10 give 11.
            float size = std::max(a, b) > 1.6f * small ? small * 1.5f : small * 1.1f;
            DrawSeatMarker(p, text, c, std::max(8.0f, size), s.seat, Color(1, 1, 1, 0.92f),
                           SeatColor(s.seat).Scaled(0.5f));
            break;
        }
        case ShapeRenderer::Art::Piece: {
            // Eyes look along local up, the way the piece faces; the marker
            // goes where there is room: behind the eyes on a round piece,
            // beside them on a wide one (a paddle), behind on a long one (a car).
            float a = up.magnitude(), b = right.magnitude();
            // Sizes hang on the shorter half extent, so eyes and marker keep their proportions on
            // stretched pieces.
            float small = std::min(a, b);
            Vector2 eyesAt = c + upDir * (a * 0.45f), markerAt = c - upDir * (a * 0.22f);
            float eyeGap = std::min(b * 0.4f, small * 0.75f), markerSize = small * 0.8f;
            if (b > 1.6f * a) {
                eyesAt = c;
                markerAt = c + rightDir * (b * 0.55f);
                markerSize = small * 1.5f;
            } else if (a > 1.6f * b) {
                eyesAt = c + upDir * (a * 0.55f);
                markerAt = c - upDir * (a * 0.3f);
                markerSize = small * 1.5f;
            }
            if (small >= 7) {
                float er = std::max(2.0f, small * 0.22f);
                for (float side : {-1.0f, 1.0f}) {
                    Vector2 eye = eyesAt + rightDir * (side * eyeGap);
                    p.FillCircle(eye, er, Color(1, 1, 1, 0.95f));
                    // The pupil is moved forward by 0.35 of the eye's radius and is half as wide;
                    // 0.35 + 0.5 = 0.85, so it stays inside the white.
                    p.FillCircle(eye + upDir * (er * 0.35f), er * 0.5f, Color::Hex(0x1B1B1B));
                }
            } else {
                // Under 7 pixels the eyes are left out, and the marker takes the centre at a
                // larger share: a half extent of 5 gives size 11.
                markerAt = c;
                markerSize = small * 2.2f;
            }
            if (s.seat >= 0)
                DrawSeatMarker(p, text, markerAt, std::max(8.0f, markerSize), s.seat, Color(1, 1, 1, 0.92f),
                               SeatColor(s.seat).Scaled(0.5f));
            break;
        }
        case ShapeRenderer::Art::Ball: {
            Color patch = s.fill.Scaled(0.3f).WithAlpha(s.fill.a * 0.85f);
            p.FillCircle(c, extent * 0.28f, patch);
            // Five patches 72 degrees apart, the first on local up, so they turn with the ball and
            // make its rolling visible. They reach 0.78 + 0.18 = 0.96 of the extent, just inside
            // the edge.
            for (int k = 0; k < 5; ++k) {
                float a = 2 * kPi * k / 5;
                Vector2 d = upDir * std::cos(a) + rightDir * std::sin(a);
                p.FillCircle(c + d * (extent * 0.78f), extent * 0.18f, patch);
            }
            break;
        }
        case ShapeRenderer::Art::Crate: {
            Color plank = s.fill.Scaled(0.62f).WithAlpha(s.fill.a);
            float w = std::max(1.5f, extent * 0.12f);
            // Corners in order around the crate: upper right, upper left, lower left, lower right.
            // The strokes below need this order to form a frame and one diagonal.
            Vector2 a = c + up + right, b = c + up - right, d = c - up - right, e = c - up + right;
            // Pulls a corner 22% towards the centre, so the planks lie inside the crate's edge.
            auto in = [&](Vector2 q) { return c + (q - c) * 0.78f; };
            p.Stroke({in(a), in(b), in(d), in(e)}, true, w, plank);
            p.Stroke({in(b), in(e)}, false, w, plank);
            break;
        }
        case ShapeRenderer::Art::Checker: {
            // Squares one world unit wide from the shape's lower-left corner.
            Color dark = s.fill.Scaled(0.85f).WithAlpha(s.fill.a);
            Vector2 lo = s.centre - s.half;
            // The count is rounded up and the side split evenly, so cells end exactly at the
            // border: at scale 1 a width of 2.5 gives 3 cells of about 0.83. The cap of 64 per
            // axis bounds the work on a huge floor.
            int nx = std::min(64, static_cast<int>(std::ceil(s.half.x * 2 * std::fabs(pose.scale.x))));
            int ny = std::min(64, static_cast<int>(std::ceil(s.half.y * 2 * std::fabs(pose.scale.y))));
            // Cell size in local units. A flat axis has no cells, and the fallback of 1 avoids
            // dividing by zero.
            float ux = nx ? s.half.x * 2 / nx : 1, uy = ny ? s.half.y * 2 / ny : 1;
            for (int i = 0; i < nx; ++i)
                for (int j = 0; j < ny; ++j) {
                    // Paints just the even cells; the odd ones show the fill already drawn
                    // beneath.
                    if ((i + j) % 2) continue;
                    std::vector<Vector2> cell = {{lo.x + i * ux, lo.y + j * uy},
                                                 {lo.x + (i + 1) * ux, lo.y + j * uy},
                                                 {lo.x + (i + 1) * ux, lo.y + (j + 1) * uy},
                                                 {lo.x + i * ux, lo.y + (j + 1) * uy}};
                    bool vis;
                    // Passes false for prescaled because `pose` had its scale reset above where
                    // that was needed.
                    p.FillConvex(ToScreen(view, pose, cell, false, vis), dark);
                }
            break;
        }
    }
}

}  // namespace

// Gathers shapes from the whole world before painting any, since draw order depends on sorting
// order and depth across objects.
void Renderer::DrawShapes(World& world, Painter& p) {
    std::vector<Item2D> items;
    float ppu = view_.pixelsPerUnit();
    size_t index = 0;
    for (auto& o : world.objects()) {
        // Counted before the skips, so an object's tie-break doesn't shift when another is
        // switched off.
        ++index;
        if (!o->activeInHierarchy() || o->IsDestroying()) continue;
        auto renderers = o->GetComponents<ShapeRenderer>();
        Pose pose;
        bool posed = false;
        // Reads the transform at most once per object, and not at all when nothing on it needs
        // drawing.
        auto getPose = [&]() -> const Pose& {
            if (!posed) pose = PoseOf(o->transform());
            posed = true;
            return pose;
        };
        if (!renderers.empty()) {
            bool first = true;
            for (ShapeRenderer* r : renderers) {
                if (!r->enabled()) continue;
                Item2D it;
                bool ok = ShapeFromRenderer(*r, getPose(), ppu, first, it.shape);
                // Cleared even if the shape was rejected, so the object's seat marker doesn't pass
                // to a later renderer.
                first = false;
                if (!ok) continue;
                it.order = r->sortingOrder;
                it.pose = getPose();
                it.index = index;
                items.push_back(std::move(it));
            }
            // Having a ShapeRenderer, even a disabled one, rules out the collider look. Disabling
            // it therefore hides the object instead of revealing its colliders.
            continue;
        }
        // Objects with a MeshRenderer belong to the 3D stage and must not also show their
        // colliders.
        if (o->GetComponent<MeshRenderer>()) continue;
        bool artGiven = false;
        for (Collider2D* col : o->GetComponents<Collider2D>()) {
            if (!col->enabled()) continue;
            Item2D it;
            if (!ShapeFromCollider(*col, getPose(), ppu, it.shape)) continue;
            StyleFromObject(*o, *col, it.shape, it.order);
            // One figure per piece, on its first solid collider.
            if (it.shape.art != ShapeRenderer::Art::Plain && (artGiven || col->isTrigger)) {
                // Further colliders of a piece keep the seat's colours but lose the eyes and
                // marker.
                it.shape.art = ShapeRenderer::Art::Plain;
                it.shape.seat = -1;
            } else if (it.shape.art != ShapeRenderer::Art::Plain) {
                artGiven = true;
            }
            it.pose = getPose();
            it.index = index;
            items.push_back(std::move(it));
        }
    }
    // Depth is that of the object's origin, so an object's shapes sort as a unit within one order
    // value.
    for (auto& it : items) it.depth = view_.ToCameraSpace(it.pose.position).z;
    // Order decides first, then depth, then place in the world. Shapes of one object can tie on
    // all three, and the stable sort then keeps them in component order.
    std::stable_sort(items.begin(), items.end(), [](const Item2D& a, const Item2D& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.depth != b.depth) return a.depth > b.depth;  // farther first
        return a.index < b.index;
    });

    for (auto& it : items) {
        const Shape2D& s = it.shape;
        bool visible;
        std::vector<Vector2> screen = ToScreen(view_, it.pose, s.outline, s.prescaled, visible);
        if (!visible) continue;
        // Converts stroke widths along with the shape: width 0.04 at scale 2 and 50 pixels per
        // unit is 4 pixels. Prescaled shapes use 1, so their outline width doesn't grow with the
        // object.
        float scale = s.prescaled ? 1.0f : MaxScale2D(it.pose);
        if (s.area) {
            p.FillPolygon(screen, s.fill);
            if (s.outlineWidth > 0 && s.outlineColor.a > 0)
                p.Stroke(screen, true, std::max(1.0f, s.outlineWidth * scale * ppu), s.outlineColor);
        } else {
            // Lines take their colour from fill, not outlineColor, and never get thinner than 1.5
            // pixels.
            p.Stroke(screen, s.closed, std::max(1.5f, s.lineWidth * scale * ppu), s.fill);
        }
        if (s.area && (s.art != ShapeRenderer::Art::Plain || s.seat >= 0)) DrawArt(p, text_, view_, it);
        ++stats_.shapes;
    }
}

// --- widgets ---------------------------------------------------------------------------

namespace {

Painter::Align ToPainter(Text::Align a) {
    return a == Text::Align::Left ? Painter::Align::Left
           : a == Text::Align::Right ? Painter::Align::Right
                                     : Painter::Align::Center;
}

// Tells whether a button has its own visible text below it, in which case its label isn't drawn,
// or two texts would overlap.
bool HasChildText(const GameObject& o) {
    for (Transform* ch : o.transform().children())
        if (ch->gameObject().activeInHierarchy() && ch->gameObject().GetComponentInChildren<Text>()) return true;
    return false;
}

// Scales about the centre, so a pressed control doesn't drift: 100 by 40 at 0.95 becomes 95 by 38,
// moved in by 2.5 and 1.
PixelRect Shrink(const PixelRect& r, float k) {
    return {r.cx() - r.w * k * 0.5f, r.cy() - r.h * k * 0.5f, r.w * k, r.h * k};
}

}  // namespace

void Renderer::DrawWidgets(World& world, Painter& p) {
    UiLayout layout(width_, height_);
    // Turns layout units into pixels; fixed sizes below are multiplied by it to keep their
    // proportions on any screen.
    const float s = layout.scale();
    auto* input = world.FindSystem<InputSystem>();

    for (Widget* w : UiLayout::DrawOrder(world)) {
        ++stats_.widgets;
        PixelRect r = layout.Place(*w);
        GameObject& o = w->gameObject();

        if (auto* t = dynamic_cast<Text*>(w)) {
            // Only the anchor x depends on the alignment; Painter::Text centres the lines on y
            // itself.
            float x = t->align == Text::Align::Left ? r.x : t->align == Text::Align::Right ? r.x + r.w : r.cx();
            p.Text(text_, t->text(), static_cast<float>(t->fontSize) * s, x, r.cy(), ToPainter(t->align), t->color,
                   r.w > 0 ? r.w : 0);
            continue;
        }

        if (auto* b = dynamic_cast<Button*>(w)) {
            // An Image on the same object paints the face on its own turn, so the button adds just
            // a dark veil and the label.
            bool imaged = o.GetComponent<Image>() != nullptr;
            Color base = b->color;
            if (!b->interactable) base = Mix(base, Color(0.5f, 0.5f, 0.52f, base.a), 0.7f).WithAlpha(base.a * 0.75f);
            PixelRect face = b->pressed ? Shrink(r, 0.95f) : r;
            float radius = std::min(face.h * 0.3f, 28 * s);
            if (!imaged) {
                // The darker slab 7 units lower gives the face thickness. Leaving it out while
                // pressed, together with the smaller face, makes the button look pushed in.
                if (!b->pressed)
                    p.FillRoundRect({face.x, face.y + 7 * s, face.w, face.h}, radius, base.Scaled(0.55f));
                p.FillRoundRect(face, radius, b->pressed ? base.Scaled(0.82f) : base);
                p.FillRoundRect({face.x + face.w * 0.06f, face.y + face.h * 0.08f, face.w * 0.88f, face.h * 0.28f},
                                radius * 0.6f, Color(1, 1, 1, b->pressed ? 0.06f : 0.16f));
            } else if (b->pressed || !b->interactable) {
                p.FillRoundRect(face, radius, Color(0, 0, 0, b->pressed ? 0.25f : 0.4f));
            }
            if (!b->label.empty() && !HasChildText(o)) {
                // Dark ink on bright faces, white on the rest: yellow (1, 1, 0) has luminance
                // 0.886 and gets dark ink, pure green has 0.587 and gets white.
                Color ink = Luminance(base) > 0.72f ? Color::Hex(0x2B2B2B) : Color(1, 1, 1, 1);
                if (!b->interactable) ink = ink.WithAlpha(0.6f);
                // The text shadow is kept for light ink. Lowering the ink's alpha above doesn't
                // affect this test, as Luminance ignores alpha.
                bool darkInk = Luminance(ink) < 0.5f;
                p.Text(text_, b->label, std::min(face.h * 0.42f, 64 * s), face.cx(), face.cy(), Painter::Align::Center,
                       ink, face.w * 0.9f, !darkInk);
            }
            continue;
        }

        if (auto* img = dynamic_cast<Image*>(w)) {
            auto* stick = o.GetComponent<SeatStick>();
            auto* seatButton = o.GetComponent<SeatButton>();
            // First match wins: the image's own seat, then the stick's, then the seat button's.
            int seat = img->seat >= 0 ? img->seat : stick ? stick->seat : seatButton ? seatButton->seat : -1;
            // A stick replaces whatever shape the image asks for.
            if (stick) {
                // Base ring, and the knob where the stick points.
                Vector2 c{r.cx(), r.cy()};
                float radius = std::min(r.w, r.h) * 0.5f;
                p.FillCircle(c, radius, img->color.WithAlpha(img->color.a * 0.45f));
                p.StrokeCircle(c, radius, std::max(2.0f, 6 * s), SeatColor(stick->seat).WithAlpha(0.85f));
                // Without an input system the knob rests in the centre.
                Vector2 v = input ? input->SeatStickValue(stick->seat) : Vector2{};
                // Stick y grows upwards, screen y downwards, hence the minus. At full tilt the
                // knob's centre is 0.55 of the radius out and its own radius is 0.45, so it just
                // touches the ring.
                Vector2 knob = c + Vector2{v.x, -v.y} * (radius * 0.55f);
                p.FillCircle(knob, radius * 0.45f, SeatColor(stick->seat));
                p.StrokeCircle(knob, radius * 0.45f, std::max(2.0f, 4 * s), SeatColor(stick->seat).Scaled(0.5f));
                DrawSeatMarker(p, text_, knob, radius * 0.5f, stick->seat, Color(1, 1, 1, 0.95f),
                               SeatColor(stick->seat).Scaled(0.45f));
                continue;
            }
            bool held = seatButton && seatButton->held();
            PixelRect face = held ? Shrink(r, 0.92f) : r;
            Color col = held ? Mix(img->color, Color(1, 1, 1, img->color.a), 0.25f) : img->color;
            Vector2 c{face.cx(), face.cy()};
            float radius = std::min(face.w, face.h) * 0.5f;
            switch (img->shape) {
                case Image::Shape::Rect: p.FillRect(face, col); break;
                case Image::Shape::RoundRect: p.FillRoundRect(face, std::min(face.w, face.h) * 0.18f, col); break;
                case Image::Shape::Circle: p.FillCircle(c, radius, col); break;
                case Image::Shape::Star: p.FillPolygon(StarOutline(c, radius, radius * 0.45f), col); break;
                case Image::Shape::Marker:
                    // The drop shadow goes away while held, so the control seems to sink as it
                    // shrinks.
                    if (!held) p.FillCircle({c.x, c.y + 8 * s}, radius, col.Scaled(0.5f));
                    p.FillCircle(c, radius, col);
                    // A dark rim keeps the control visible on a field of its own colour.
                    p.StrokeCircle(c, radius, std::max(2.0f, 4 * s), col.Scaled(0.45f));
                    p.StrokeCircle(c, radius * 0.9f, std::max(2.0f, 5 * s), Color(1, 1, 1, 0.5f));
                    if (seat >= 0)
                        DrawSeatMarker(p, text_, c, radius * 1.0f, seat, Color(1, 1, 1, 0.95f),
                                       SeatColor(seat).Scaled(0.45f));
                    break;
                case Image::Shape::Icon: DrawIcon(p, img->icon, face, col); break;
            }
            continue;
        }

        // Panels and any other widget: a plain backdrop.
        if (w->color.a > 0) {
            // A panel covering the whole screen gets square corners; rounded ones would let the
            // scene show through at the screen's corners.
            bool full = r.x <= 0 && r.y <= 0 && r.x + r.w >= width_ && r.y + r.h >= height_;
            if (full) p.FillRect(r, w->color);
            else p.FillRoundRect(r, std::min(std::min(r.w, r.h) * 0.12f, 30 * s), w->color);
        }
    }
}

// --- host overlays ---------------------------------------------------------------------

void Renderer::DrawOverlays(const std::vector<HostOverlay>& overlays) {
    // Leaves the surface and canvas untouched when there is nothing to show.
    if (overlays.empty()) return;
    surface_.Bind();
    canvas_->Begin(width_, height_);
    Painter p(*canvas_);
    UiLayout layout(width_, height_);
    const float s = layout.scale();
    const float W = static_cast<float>(width_), H = static_cast<float>(height_);
    const Vector2 c{W * 0.5f, H * 0.5f};
    // Painted in list order, so a later overlay covers an earlier one.
    for (const HostOverlay& o : overlays) {
        switch (o.kind) {
            case HostOverlay::Kind::Interstitial: {
                p.FillRect({0, 0, W, H}, Color(0.02f, 0.03f, 0.06f, 0.85f));
                PixelRect card{c.x - 560 * s, c.y - 300 * s, 1120 * s, 600 * s};
                p.FillRoundRect(card, 36 * s, Color::Hex(0xFAFAFA));
                p.FillRoundRect({card.x, card.y, card.w, 150 * s}, 36 * s, Color::Hex(0xFFB300));
                // Squares off the lower half of the header, leaving just the card's top corners
                // round.
                p.FillRect({card.x, card.y + 75 * s, card.w, 75 * s}, Color::Hex(0xFFB300));
                p.Text(text_, o.text, 80 * s, c.x, card.y + 75 * s, Painter::Align::Center, Color(1, 1, 1, 1));
                DrawIcon(p, "star", {c.x - 90 * s, c.y - 110 * s, 180 * s, 180 * s}, Color::Hex(0xFFB300));
                p.Text(text_, "精彩内容马上继续", 52 * s, c.x, c.y + 110 * s, Painter::Align::Center,
                       Color::Hex(0x37474F), 0, false);
                PixelRect bar{card.x + 80 * s, card.y + card.h - 90 * s, card.w - 160 * s, 22 * s};
                p.FillRoundRect(bar, 11 * s, Color::Hex(0xE0E0E0));
                // The filled part grows with progress: at scale 1 the bar is 960 wide, so 0.25
                // fills 240.
                p.FillRoundRect({bar.x, bar.y, bar.w * o.progress(), bar.h}, 11 * s, Color::Hex(0xFFB300));
                p.Text(text_, "Esc 关闭", 34 * s, W - 40 * s, 50 * s, Painter::Align::Right, Color(1, 1, 1, 0.7f));
                break;
            }
            case HostOverlay::Kind::RewardedVideo: {
                p.FillRect({0, 0, W, H}, Color(0.03f, 0.04f, 0.05f, 0.96f));
                // Swings between 0.7 and 1.0, one beat in about 42 frames (2 pi / 0.15).
                float pulse = 0.85f + 0.15f * std::sin(static_cast<float>(o.frames) * 0.15f);
                p.FillCircle({c.x, c.y - 90 * s}, 150 * s * pulse, Color::Hex(0x1E88E5));
                DrawIcon(p, "play", {c.x - 110 * s, c.y - 200 * s, 220 * s, 220 * s}, Color(1, 1, 1, 1));
                p.Text(text_, o.text, 64 * s, c.x, c.y + 130 * s, Painter::Align::Center, Color(1, 1, 1, 1));
                // Rounded up, so 2.1 seconds left reads 3, and 0 appears only once no time is
                // left.
                int left = static_cast<int>(std::ceil(o.secondsLeft()));
                p.Text(text_, std::to_string(left) + " 秒后获得奖励", 46 * s, c.x, c.y + 215 * s,
                       Painter::Align::Center, Color(1, 1, 1, 0.8f));
                PixelRect bar{c.x - 500 * s, c.y + 290 * s, 1000 * s, 18 * s};
                p.FillRoundRect(bar, 9 * s, Color(1, 1, 1, 0.2f));
                p.FillRoundRect({bar.x, bar.y, bar.w * o.progress(), bar.h}, 9 * s, Color::Hex(0x42A5F5));
                p.Text(text_, "Esc 跳过（无奖励）", 34 * s, W - 40 * s, 50 * s, Painter::Align::Right,
                       Color(1, 1, 1, 0.6f));
                break;
            }
            case HostOverlay::Kind::Toast: {
                float t = o.progress();
                // Fades in over the first eighth, holds at 1, and fades out from five sixths on:
                // progress 0.05 gives 0.4 and 0.9 gives 0.6. At either end it is 0 and nothing is
                // drawn.
                float fade = std::min({1.0f, t * 8.0f, (1.0f - t) * 6.0f});
                if (fade <= 0) break;
                // Measured once so the pill fits the text.
                float px = 44 * s;
                TextCache::Entry e = text_.Get(o.text, static_cast<int>(std::lround(px)));
                // The same 80% limit is passed to Text below, so a long message shrinks to fit the
                // pill instead of running out of it.
                float tw = std::min(static_cast<float>(e.w), W * 0.8f);
                PixelRect pill{c.x - tw * 0.5f - 48 * s, H - 200 * s, tw + 96 * s, 96 * s};
                p.FillRoundRect(pill, 48 * s, Color(0.1f, 0.1f, 0.12f, 0.85f * fade));
                p.Text(text_, o.text, px, c.x, pill.cy(), Painter::Align::Center, Color(1, 1, 1, fade), W * 0.8f,
                       false);
                break;
            }
            case HostOverlay::Kind::Vibration: {
                // Starts at half opacity and fades to nothing as progress reaches 1.
                float a = 0.5f * (1.0f - o.progress());
                float b = 14 * s;
                Color col(1, 1, 1, a);
                p.FillRect({0, 0, W, b}, col);
                p.FillRect({0, H - b, W, b}, col);
                // The side strips stop short of the top and bottom ones. Overlapping them would
                // blend the translucent colour twice and leave brighter corners.
                p.FillRect({0, b, b, H - 2 * b}, col);
                p.FillRect({W - b, b, b, H - 2 * b}, col);
                break;
            }
        }
    }
    p.Flush();
}

}  // namespace jv
