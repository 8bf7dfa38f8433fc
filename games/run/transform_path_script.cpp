/*
 * Rebuilds the point list from the transform's children, so a repeated call replaces points rather
 * than doubling them.
 */
#include "games/run/transform_path_script.h"

namespace jv {

void TransformPathScript::CollectChildren() {
    path_objs.clear();
    for (Transform* child : transform().children()) path_objs.push_back(&child->gameObject());
}

}  // namespace jv
