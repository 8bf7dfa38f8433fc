#pragma once

#include <string>

#include "platform/render/painter.h"

namespace jv {

// Procedural pictures drawn in screen pixels: the seat markers, the
// widgets' icons and the decorations of 2D pieces.

// The seat's marker, upright: its shape (Red circle, Blue square, Green
// triangle, Yellow diamond) `size` pixels across with the seat number 1-4
// inside, so a seat is known without telling colours apart.
void DrawSeatMarker(Painter& p, TextCache& text, Vector2 centre, float size, int seat, Color shape, Color number);

// A named icon filling rect: "play", "pause", "home", "restart", "back",
// "close", "sound", "mute", "music", "vibrate", "lock", "star", "trophy",
// "video", "settings", "plus", "minus", "check", "bot", "player", "info".
// An unknown name draws a plain dot, so a typo is visible but harmless.
void DrawIcon(Painter& p, const std::string& name, const PixelRect& rect, Color color);

// A five-pointed star polygon.
std::vector<Vector2> StarOutline(Vector2 centre, float outer, float inner);

}  // namespace jv
