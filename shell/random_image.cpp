/*
 * Activates one of two pictures, picked at random on start.
 */
#include "shell/random_image.h"

namespace jv {

void RandomImage::Start() {
    int pick = Random::Range(1, 3);  // 1 or 2
    if (GameObject* o = Image_[pick == 1 ? 0 : 1].get()) o->SetActive(true);
}

}  // namespace jv
