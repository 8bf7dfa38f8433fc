#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

typedef struct _TTF_Font TTF_Font;

namespace jv {

// Where the Chinese font lives: $JOLLYVALE_FONT, else fontconfig's match for
// WenQuanYi Micro Hei, else the Debian path. Empty when none exists.
std::string FindFontFile();

// Rendered strings kept as textures, keyed by text, size and colour.
// SDL_ttf's own glyph cache holds 256 glyphs, which Chinese text runs
// through in a few labels, so every string is rasterised once and reused
// until it has gone unused for a while. Entries are GL textures of the
// context that is current when they are made (RGBA, the colour baked in).
class TextCache {
public:
    struct Entry {
        unsigned texture = 0;  // GL texture name; 0 when nothing can be drawn
        int w = 0, h = 0;
    };
    // Frames an unused string survives before its texture is dropped.
    static constexpr std::int64_t kKeepFrames = 300;

    explicit TextCache(std::string fontPath = FindFontFile());
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    bool HasFont() const { return !fontPath_.empty(); }
    // One line of text at a pixel size in an opaque colour (0xRRGGBB); an
    // empty entry when it cannot be drawn.
    Entry Get(const std::string& text, int pixelSize, std::uint32_t rgb = 0xFFFFFF);
    // Marks a new frame and drops textures unused for kKeepFrames.
    void BeginFrame();

    std::size_t size() const { return entries_.size(); }
    std::int64_t hits() const { return hits_; }
    std::int64_t misses() const { return misses_; }

private:
    TTF_Font* Font(int pixelSize);
    struct Slot {
        Entry entry;
        std::int64_t lastUsed = 0;
    };
    std::string fontPath_;
    bool ttfReady_ = false;
    bool warned_ = false;
    std::map<int, TTF_Font*> fonts_;
    std::unordered_map<std::string, Slot> entries_;
    std::int64_t frame_ = 0;
    std::int64_t hits_ = 0, misses_ = 0;
};

}  // namespace jv
