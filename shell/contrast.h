#pragma once

#include "platform/ui/widgets.h"

namespace jv {

// Readability of text against what is behind it, as the usual accessibility
// guidance measures it: relative luminance of sRGB colours, and the ratio
// (L1 + 0.05) / (L2 + 0.05) that body text should keep at 4.5 or more.
constexpr float kReadableContrast = 4.5f;

float RelativeLuminance(Color c);
float ContrastRatio(Color a, Color b);
// `top` blended over an opaque `bottom` by top's alpha.
Color Over(Color top, Color bottom);
// Dark or white ink, whichever reads better on `face`.
Color InkFor(Color face);

}  // namespace jv
