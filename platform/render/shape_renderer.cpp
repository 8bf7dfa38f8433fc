/*
 * Finds the seat a piece belongs to by matching the end of its name against four seat colours,
 * lowest seat first.
 */
#include "platform/render/shape_renderer.h"

namespace jv {

int SeatOfPiece(const GameObject& o) {
    if (o.tag != "Player") return -1;
    for (int k = 0; k < 4; ++k) {
        std::string colour = SeatColorName(k);
        if (o.name.size() >= colour.size() && o.name.compare(o.name.size() - colour.size(), colour.size(), colour) == 0)
            return k;
    }
    return -1;
}

}  // namespace jv
