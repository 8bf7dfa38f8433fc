/*
 * Turns strings into GL textures and keeps them for reuse. Get looks a string up by size, colour
 * and text; on a miss it gets an open font from Font, rasterises with SDL_ttf and passes the
 * surface to Upload. BeginFrame advances the frame counter that Get stamps on entries and sweeps
 * out old ones, so without it nothing expires. Get, BeginFrame and the destructor all touch
 * textures and need the same GL context current.
 */
#include "platform/render/text_cache.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>
#include <epoxy/gl.h>

namespace jv {

namespace {

bool FileExists(const std::string& path) {
    if (path.empty()) return false;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}

std::string AskFontconfig() {
    // A fixed command line: nothing from outside reaches the shell.
    std::FILE* p = popen("fc-match -f '%{file}' 'WenQuanYi Micro Hei' 2>/dev/null", "r");
    if (!p) return {};
    std::string out;
    char buf[512];
    while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    pclose(p);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

// Fonts are few; a size past this is drawn scaled down rather than opened.
constexpr int kMaxFontPixels = 256;
// Once this many sizes are open, Font closes them all before opening another. Textures already
// made do not depend on their font and stay valid.
constexpr std::size_t kMaxFonts = 48;

}  // namespace

std::string FindFontFile() {
    // The search runs once per process, so a later change to the environment variable or the
    // installed fonts is not noticed.
    static const std::string found = [] {
        if (const char* env = std::getenv("JOLLYVALE_FONT"); env && FileExists(env)) return std::string(env);
        std::string fc = AskFontconfig();
        // fontconfig answers with its best substitute; keep it only if the
        // real font is missing, since a substitute may lack Chinese glyphs.
        const std::string debian = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
        if (FileExists(fc) && fc.find("wqy") != std::string::npos) return fc;
        if (FileExists(debian)) return debian;
        if (FileExists(fc)) return fc;
        return std::string();
    }();
    return found;
}

namespace {

// The caller keeps ownership of the surface. Returns 0 if the conversion fails, and otherwise
// leaves the new texture bound.
unsigned Upload(SDL_Surface* text) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(text, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return 0;
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    // Unpack alignment is context state that other code may have changed. Rows here are w * 4
    // bytes, a multiple of 4, so this value adds no padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Rows of an RGBA32 surface are whole pixels, but the pitch may pad them.
    if (rgba->pitch != rgba->w * 4) {
        // A surface 5 pixels wide with a pitch of 32 holds 20 bytes of pixels per row; the other
        // 12 are left out of the copy.
        std::vector<Uint8> packed(static_cast<size_t>(rgba->w) * rgba->h * 4);
        for (int y = 0; y < rgba->h; ++y)
            std::copy_n(static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch, rgba->w * 4,
                        &packed[static_cast<size_t>(y) * rgba->w * 4]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, packed.data());
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
    }
    // GL's default minifying filter expects mipmaps, and none are uploaded, so the texture would
    // be incomplete without this setting.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    SDL_FreeSurface(rgba);
    return tex;
}

}  // namespace

TextCache::TextCache(std::string fontPath) : fontPath_(std::move(fontPath)) {
    if (!fontPath_.empty()) ttfReady_ = TTF_Init() == 0;
    // An empty path makes HasFont false, so Get returns early and Font is not reached without a
    // working SDL_ttf.
    if (!ttfReady_) fontPath_.clear();
}

TextCache::~TextCache() {
    for (auto& [text, slot] : entries_)
        if (slot.entry.texture) glDeleteTextures(1, &slot.entry.texture);
    // Fonts must be closed before TTF_Quit shuts the library down.
    for (auto& [size, font] : fonts_) TTF_CloseFont(font);
    if (ttfReady_) TTF_Quit();
}

TTF_Font* TextCache::Font(int pixelSize) {
    auto it = fonts_.find(pixelSize);
    if (it != fonts_.end()) return it->second;
    if (fonts_.size() >= kMaxFonts) {
        // This ends the life of every font pointer handed out before, so a caller must finish with
        // one size before asking for another.
        for (auto& [size, font] : fonts_) TTF_CloseFont(font);
        fonts_.clear();
    }
    TTF_Font* font = TTF_OpenFontIndex(fontPath_.c_str(), pixelSize, 0);
    if (!font) {
        if (!warned_) std::cerr << "jollyvale: cannot open the font " << fontPath_ << ": " << TTF_GetError() << '\n';
        // Only the first failure is printed. The failed size is not stored in fonts_, so another
        // string at that size tries the file again.
        warned_ = true;
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    fonts_.emplace(pixelSize, font);
    return font;
}

TextCache::Entry TextCache::Get(const std::string& text, int pixelSize, std::uint32_t rgb) {
    if (text.empty() || !HasFont()) return {};
    // Clamping comes before the key is built, so requests for 300 and 256 pixels share one entry,
    // whose w and h are those of the 256 pixel text.
    pixelSize = std::max(4, std::min(pixelSize, kMaxFontPixels));
    rgb &= 0xFFFFFF;
    // Size 24 in 0xFF0000 gives "24/16711680", then the separator and the text. Only digits and a
    // slash precede the separator, so no text can imitate another size or colour.
    std::string key = std::to_string(pixelSize);
    key += '/';
    key += std::to_string(rgb);
    key += '\x1f';
    key += text;
    auto it = entries_.find(key);
    if (it != entries_.end()) {
        ++hits_;
        it->second.lastUsed = frame_;
        return it->second.entry;
    }
    ++misses_;
    Entry e;
    if (TTF_Font* font = Font(pixelSize)) {
        if (SDL_Surface* s = TTF_RenderUTF8_Blended(
                font, text.c_str(),
                SDL_Color{static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb), 255})) {
            e.texture = Upload(s);
            e.w = s->w;
            e.h = s->h;
            SDL_FreeSurface(s);
        }
    }
    // A string that failed is remembered too, so it is not retried every frame.
    entries_[key] = Slot{e, frame_};
    return e;
}

void TextCache::BeginFrame() {
    ++frame_;
    // Sweeping only every 60th frame means an unused entry lasts 301 to 360 frames: one last used
    // in frame 10 survives the sweep at 300 and goes at 360.
    if (frame_ % 60 != 0) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            if (it->second.entry.texture) glDeleteTextures(1, &it->second.entry.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace jv
