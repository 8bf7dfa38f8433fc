/*
 * Places the display over the first active head in Heads, or switches its own object off when
 * there is none.
 */
#include "games/ninja/health_line_follow.h"

#include <algorithm>

#include "platform/engine/game_object.h"

namespace jv {

void HealthLineFollow::LateUpdate() {
    for (auto& h : Heads)
        if (GameObject* head = h.get(); head && head->activeInHierarchy()) {
            Vector3 at = head->transform().position() + offset;
            // Only the height is capped.
            at.y = std::min(at.y, highest);
            transform().SetPosition(at);
            return;
        }
    gameObject().SetActive(false);
}

}  // namespace jv
