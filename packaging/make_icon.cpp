// Draws the game's icon in code and writes it as PNG at the sizes the
// desktop asks for: four seat-coloured wrestlers in a sand ring on a dark
// tile. Every size is drawn from the shapes, not scaled from a big one, so
// the small sizes stay sharp. Uses SDL surfaces only: no display needed.
//
// Usage: jv_make_icon OUT_DIR SIZE...  writes OUT_DIR/<S>x<S>/jollyvale.png
#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

struct Rgba {
    float r, g, b, a;
};

constexpr Rgba Hex(std::uint32_t rgb, float a = 1) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, a};
}

// The seats' colours as the game draws them: Red, Blue, Green, Yellow.
constexpr Rgba kSeats[] = {Hex(0xE53935), Hex(0x1E88E5), Hex(0x43A047), Hex(0xFDD835)};

Rgba Shade(Rgba c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// Source-over on straight alpha.
void Over(Rgba& dst, Rgba src) {
    const float a = src.a + dst.a * (1 - src.a);
    if (a <= 0) {
        dst = {0, 0, 0, 0};
        return;
    }
    auto mix = [&](float s, float d) { return (s * src.a + d * dst.a * (1 - src.a)) / a; };
    dst = {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), a};
}

bool InDisc(float x, float y, float cx, float cy, float r) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; }

bool InRoundedSquare(float x, float y, float lo, float hi, float radius) {
    const float cx = std::clamp(x, lo + radius, hi - radius);
    const float cy = std::clamp(y, lo + radius, hi - radius);
    return InDisc(x, y, cx, cy, radius);
}

// The picture at one point of the unit square (y down).
Rgba Sample(float x, float y) {
    Rgba c{0, 0, 0, 0};
    if (!InRoundedSquare(x, y, 0.03f, 0.97f, 0.19f)) return c;
    Over(c, Shade(Hex(0x2E3A59), 1.1f - 0.3f * y));  // the tile, lit from above
    if (InDisc(x, y, 0.5f, 0.5f, 0.42f)) Over(c, Hex(0xA8834F));  // ring's straw edge
    if (InDisc(x, y, 0.5f, 0.5f, 0.385f)) Over(c, Hex(0xEBD9A8));  // sand
    // One wrestler per seat, in its corner of the screen.
    const float off = 0.17f, r = 0.13f;
    const float cx[] = {0.5f - off, 0.5f + off, 0.5f - off, 0.5f + off};
    const float cy[] = {0.5f - off, 0.5f - off, 0.5f + off, 0.5f + off};
    for (int s = 0; s < 4; ++s) {
        if (InDisc(x, y, cx[s], cy[s], r)) Over(c, Shade(kSeats[s], 0.62f));
        if (InDisc(x, y, cx[s], cy[s], r - 0.022f)) Over(c, kSeats[s]);
        if (InDisc(x, y, cx[s] - 0.045f, cy[s] - 0.045f, 0.035f)) Over(c, {1, 1, 1, 0.55f});
    }
    return c;
}

bool WriteIcon(const std::filesystem::path& file, int size) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    // 4x4 samples a pixel smooth the edges at every size.
    constexpr int kSub = 4;
    for (int py = 0; py < size; ++py) {
        auto* row = static_cast<std::uint8_t*>(s->pixels) + py * s->pitch;
        for (int px = 0; px < size; ++px) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < kSub; ++sy)
                for (int sx = 0; sx < kSub; ++sx) {
                    const Rgba c = Sample((px + (sx + 0.5f) / kSub) / size, (py + (sy + 0.5f) / kSub) / size);
                    r += c.r * c.a, g += c.g * c.a, b += c.b * c.a, a += c.a;
                }
            auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
            std::uint8_t* p = row + px * 4;
            p[0] = byte(a > 0 ? r / a : 0);
            p[1] = byte(a > 0 ? g / a : 0);
            p[2] = byte(a > 0 ? b / a : 0);
            p[3] = byte(a / (kSub * kSub));
        }
    }
    const bool ok = IMG_SavePNG(s, file.string().c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUT_DIR SIZE...\n", argv[0]);
        return 2;
    }
    const std::filesystem::path out = argv[1];
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size < 8 || size > 1024) {
            std::fprintf(stderr, "jv_make_icon: bad size %s\n", argv[i]);
            return 2;
        }
        const auto dir = out / (std::to_string(size) + "x" + std::to_string(size));
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        if (ec || !WriteIcon(dir / "jollyvale.png", size)) {
            std::fprintf(stderr, "jv_make_icon: cannot write %s: %s\n", (dir / "jollyvale.png").string().c_str(),
                         ec ? ec.message().c_str() : IMG_GetError());
            return 1;
        }
    }
    return 0;
}
