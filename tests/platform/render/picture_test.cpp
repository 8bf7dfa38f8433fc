// The built 2D games look as they did on SDL's 2D renderer: shots of key
// scenes are compared with reference pictures taken from it. The
// references are stored shrunk (each pixel the mean of a block), which keeps
// them small and lets edge pixels differ, as rasterisers do, while a missing
// shape, a wrong colour or text in the wrong place still shows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

namespace jv {
namespace {

struct Picture {
    int w = 0, h = 0;
    std::vector<int> rgb;  // 3 per pixel
    int At(int x, int y, int c) const { return rgb[(static_cast<size_t>(y) * w + x) * 3 + c]; }
};

bool Load(const std::string& path, Picture& out) {
    SDL_Surface* png = IMG_Load(path.c_str());
    if (!png) return false;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(png);
    if (!s) return false;
    out.w = s->w;
    out.h = s->h;
    out.rgb.resize(static_cast<size_t>(s->w) * s->h * 3);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
            for (int c = 0; c < 3; ++c) out.rgb[(static_cast<size_t>(y) * s->w + x) * 3 + c] = p[c];
        }
    SDL_FreeSurface(s);
    return true;
}

// Each output pixel the rounded mean of a block x block square.
Picture Shrink(const Picture& in, int block) {
    Picture out;
    out.w = in.w / block;
    out.h = in.h / block;
    out.rgb.resize(static_cast<size_t>(out.w) * out.h * 3);
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x)
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int j = 0; j < block; ++j)
                    for (int i = 0; i < block; ++i) sum += in.At(x * block + i, y * block + j, c);
                out.rgb[(static_cast<size_t>(y) * out.w + x) * 3 + c] = (sum + block * block / 2) / (block * block);
            }
    return out;
}

struct Case {
    const char* reference;
    const char* args;
    int block;
};

TEST(ScenePictures, KeyScenesLookAsOnTheOldRenderer) {
    const Case cases[] = {
        {"Sumo_p4", "--scene Sumo --set PlayerNumers=4 --set NeedBot=1", 8},
        {"TankMap7_p4", "--scene TankMap7 --set PlayerNumers=4 --set NeedBot=1", 8},
        {"RaceMap1_p4", "--scene RaceMap1 --set PlayerNumers=4 --set NeedBot=1", 8},
        {"TournamentScene", "--scene TournamentScene", 8},
        {"Sumo_wide", "--scene Sumo --set PlayerNumers=4 --size 2340x1080", 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reference);
        std::string out = ::testing::TempDir() + "jv_picture_" + c.reference + ".png";
        std::string cmd = std::string(JV_BINARY) + " shot --at 3 " + c.args + " --out " + out + " >/dev/null 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        Picture shot, reference;
        ASSERT_TRUE(Load(out, shot)) << out;
        std::string refPath = std::string(JV_SOURCE_DIR) + "/tests/platform/render/reference/" + c.reference + ".png";
        ASSERT_TRUE(Load(refPath, reference)) << refPath;
        Picture small = Shrink(shot, c.block);
        ASSERT_EQ(small.w, reference.w);
        ASSERT_EQ(small.h, reference.h);
        double sum = 0;
        int off = 0;
        for (int y = 0; y < small.h; ++y)
            for (int x = 0; x < small.w; ++x) {
                int worst = 0;
                for (int ch = 0; ch < 3; ++ch) {
                    int d = std::abs(small.At(x, y, ch) - reference.At(x, y, ch));
                    sum += d;
                    worst = std::max(worst, d);
                }
                off += worst > 40;
            }
        const double blocks = static_cast<double>(small.w) * small.h;
        // Measured at about 0.05-0.5 and no block off when the port was made.
        EXPECT_LT(sum / (blocks * 3), 1.5) << "mean difference per channel";
        EXPECT_LE(off, static_cast<int>(blocks * 0.003)) << "blocks that differ by more than 40";
        std::remove(out.c_str());
    }
}

}  // namespace
}  // namespace jv
