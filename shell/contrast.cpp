/*
 * Computes luminance and contrast from sRGB colours, and from them picks the ink for a face. Alpha
 * plays no part in the ratio, so a translucent face goes through Over first.
 */
#include "shell/contrast.h"

#include <algorithm>
#include <cmath>

namespace jv {

namespace {
float Linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
const Color kDarkInk = Color::Hex(0x212121);
}  // namespace

float RelativeLuminance(Color c) { return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b); }

float ContrastRatio(Color a, Color b) {
    float la = RelativeLuminance(a), lb = RelativeLuminance(b);
    // The lighter colour goes on top, so argument order does not matter: black and white give 1.05
    // / 0.05 = 21.
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

Color Over(Color top, Color bottom) {
    float a = std::clamp(top.a, 0.0f, 1.0f);
    return {top.r * a + bottom.r * (1 - a), top.g * a + bottom.g * (1 - a), top.b * a + bottom.b * (1 - a), 1};
}

Color InkFor(Color face) {
    return ContrastRatio(kDarkInk, face) >= ContrastRatio(Color(1, 1, 1, 1), face) ? kDarkInk : Color(1, 1, 1, 1);
}

}  // namespace jv
