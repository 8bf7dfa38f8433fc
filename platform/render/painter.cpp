#include "platform/render/painter.h"

#include "platform/engine/polygon.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace jv {

SDL_Color ToSdl(Color c) {
    auto b = [](float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

Color Mix(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

namespace {

SDL_Vertex V(Vector2 p, SDL_Color c) { return SDL_Vertex{{p.x, p.y}, c, {0, 0}}; }

}  // namespace

int Painter::SegmentsFor(float pixelRadius) {
    return std::clamp(static_cast<int>(std::ceil(std::fabs(pixelRadius) * 0.6f)) + 8, 12, 96);
}

void Painter::Triangle(Vector2 a, Vector2 b, Vector2 c, Color color) {
    if (color.a <= 0) return;
    SDL_Color s = ToSdl(color);
    batch_.push_back(V(a, s));
    batch_.push_back(V(b, s));
    batch_.push_back(V(c, s));
}

// An axis-aligned quad large enough that a fill beats rasterising triangles.
static bool AsLargeRect(const std::vector<Vector2>& p, SDL_FRect& r) {
    if (p.size() != 4) return false;
    bool a = p[0].y == p[1].y && p[1].x == p[2].x && p[2].y == p[3].y && p[3].x == p[0].x;
    bool b = p[0].x == p[1].x && p[1].y == p[2].y && p[2].x == p[3].x && p[3].y == p[0].y;
    if (!a && !b) return false;
    float x0 = std::min(p[0].x, p[2].x), x1 = std::max(p[0].x, p[2].x);
    float y0 = std::min(p[0].y, p[2].y), y1 = std::max(p[0].y, p[2].y);
    // Short rows are where SDL's software fill is slow: keep those as triangles.
    if (x1 - x0 < 48 || y1 - y0 < 8) return false;
    r = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

void Painter::FillConvex(const std::vector<Vector2>& pts, Color color) {
    if (pts.size() < 3 || color.a <= 0) return;
    SDL_FRect rect;
    if (AsLargeRect(pts, rect)) {
        Flush();
        SDL_Color c = ToSdl(color);
        SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(renderer_, &rect);
        return;
    }
    for (size_t i = 1; i + 1 < pts.size(); ++i) Triangle(pts[0], pts[i], pts[i + 1], color);
}

void Painter::FillPolygon(const std::vector<Vector2>& pts, Color color) {
    if (pts.size() < 3 || color.a <= 0) return;
    if (IsConvex(pts)) return FillConvex(pts, color);
    for (auto& t : Triangulate(pts)) Triangle(t[0], t[1], t[2], color);
}

void Painter::FillRect(const PixelRect& r, Color color) {
    FillConvex({{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}}, color);
}

std::vector<Vector2> Painter::RoundRectOutline(const PixelRect& r, float radius) {
    radius = std::clamp(radius, 0.0f, std::min(r.w, r.h) * 0.5f);
    if (radius < 0.5f) return {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
    std::vector<Vector2> out;
    int n = std::max(3, SegmentsFor(radius) / 4);
    const Vector2 centres[4] = {{r.x + r.w - radius, r.y + radius},
                                {r.x + r.w - radius, r.y + r.h - radius},
                                {r.x + radius, r.y + r.h - radius},
                                {r.x + radius, r.y + radius}};
    for (int corner = 0; corner < 4; ++corner) {
        float start = -kPi * 0.5f + corner * kPi * 0.5f;
        for (int i = 0; i <= n; ++i) {
            float a = start + kPi * 0.5f * static_cast<float>(i) / n;
            out.push_back({centres[corner].x + radius * std::cos(a), centres[corner].y + radius * std::sin(a)});
        }
    }
    return out;
}

void Painter::FillRoundRect(const PixelRect& r, float radius, Color color) {
    FillConvex(RoundRectOutline(r, radius), color);
}

std::vector<Vector2> Painter::CircleOutline(Vector2 centre, float radius) {
    int n = SegmentsFor(radius);
    std::vector<Vector2> out;
    out.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        float a = 2.0f * kPi * static_cast<float>(i) / n;
        out.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
    }
    return out;
}

void Painter::FillCircle(Vector2 centre, float radius, Color color) {
    if (radius <= 0) return;
    FillConvex(CircleOutline(centre, radius), color);
}

void Painter::Stroke(const std::vector<Vector2>& pts, bool closed, float width, Color color) {
    if (pts.size() < 2 || width <= 0 || color.a <= 0) return;
    float hw = std::max(0.5f, width * 0.5f);
    size_t n = closed ? pts.size() : pts.size() - 1;
    for (size_t i = 0; i < n; ++i) {
        Vector2 a = pts[i], b = pts[(i + 1) % pts.size()];
        Vector2 d = (b - a).normalized();
        if (d.sqrMagnitude() == 0) continue;
        Vector2 nrm{-d.y * hw, d.x * hw};
        Triangle(a + nrm, b + nrm, b - nrm, color);
        Triangle(a + nrm, b - nrm, a - nrm, color);
    }
    // Round joints hide the notches between thick segments.
    if (hw >= 1.5f) {
        for (size_t i = closed ? 0 : 1; i < (closed ? pts.size() : pts.size() - 1); ++i) {
            int seg = std::clamp(static_cast<int>(hw), 6, 16);
            for (int k = 0; k < seg; ++k) {
                float a0 = 2 * kPi * k / seg, a1 = 2 * kPi * (k + 1) / seg;
                Triangle(pts[i], pts[i] + Vector2{std::cos(a0), std::sin(a0)} * hw,
                         pts[i] + Vector2{std::cos(a1), std::sin(a1)} * hw, color);
            }
        }
    }
}

void Painter::StrokeCircle(Vector2 centre, float radius, float width, Color color) {
    if (radius <= 0 || width <= 0 || color.a <= 0) return;
    int n = SegmentsFor(radius);
    float r0 = std::max(0.0f, radius - width * 0.5f), r1 = radius + width * 0.5f;
    for (int i = 0; i < n; ++i) {
        float a0 = 2 * kPi * i / n, a1 = 2 * kPi * (i + 1) / n;
        Vector2 u0{std::cos(a0), std::sin(a0)}, u1{std::cos(a1), std::sin(a1)};
        Triangle(centre + u0 * r0, centre + u0 * r1, centre + u1 * r1, color);
        Triangle(centre + u0 * r0, centre + u1 * r1, centre + u1 * r0, color);
    }
}

float Painter::Text(TextCache& cache, const std::string& text, float pixelSize, float x, float y, Align align,
                    Color color, float maxWidth, bool shadow) {
    if (text.empty() || color.a <= 0 || pixelSize < 2) return 0;
    // A dark shadow only helps light text; under dark text it reads as blur.
    if (0.299f * color.r + 0.587f * color.g + 0.114f * color.b < 0.45f) shadow = false;
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    if (lines.empty()) return 0;

    int size = static_cast<int>(std::lround(pixelSize));
    SDL_Color c = ToSdl(color);
    std::uint32_t rgb = (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
    std::vector<TextCache::Entry> entries, shadows;
    float widest = 0, total = 0;
    for (auto& l : lines) {
        entries.push_back(cache.Get(l, size, rgb));
        if (shadow) shadows.push_back(cache.Get(l, size, 0x000000));
        widest = std::max(widest, static_cast<float>(entries.back().w));
        total += static_cast<float>(entries.back().h);
    }
    // Too wide for its box: draw the same texture smaller rather than spill out.
    float k = maxWidth > 0 && widest > maxWidth ? maxWidth / widest : 1.0f;
    Flush();
    float top = y - total * k * 0.5f;
    // Whole pixels, so the software renderer copies instead of resampling.
    auto snap = [](float v) { return std::round(v); };
    for (size_t i = 0; i < entries.size(); ++i) {
        const TextCache::Entry& e = entries[i];
        float w = static_cast<float>(e.w) * k, h = static_cast<float>(e.h) * k;
        float left = align == Align::Left ? x : align == Align::Right ? x - w : x - w * 0.5f;
        if (e.texture) {
            if (shadow && shadows[i].texture) {
                float d = std::max(1.0f, std::round(h * 0.05f));
                SDL_FRect sr{snap(left) + d, snap(top) + d, w, h};
                SDL_SetTextureAlphaMod(shadows[i].texture, static_cast<Uint8>(c.a * 0.45f));
                SDL_RenderCopyF(renderer_, shadows[i].texture, nullptr, &sr);
            }
            SDL_FRect dr{snap(left), snap(top), w, h};
            SDL_SetTextureAlphaMod(e.texture, c.a);
            SDL_RenderCopyF(renderer_, e.texture, nullptr, &dr);
        }
        top += h;
    }
    return widest * k;
}

void Painter::Flush() {
    if (batch_.empty()) return;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, nullptr, batch_.data(), static_cast<int>(batch_.size()), nullptr, 0);
    batch_.clear();
}

}  // namespace jv
