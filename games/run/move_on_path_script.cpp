#include "games/run/move_on_path_script.h"

namespace jv {

void MoveOnPathScript::Update() {
    if (!IsMove) return;
    TransformPathScript* path = PathToFollow.get();
    if (!path || path->path_objs.empty()) return;
    if (CurrentWayPointID < 0 || CurrentWayPointID >= static_cast<int>(path->path_objs.size())) CurrentWayPointID = 0;
    GameObject* point = path->path_objs[static_cast<size_t>(CurrentWayPointID)].get();
    if (!point) return;
    Vector3 here = transform().position();
    Vector3 target = point->transform().position();
    Vector3 d = target - here;
    float distance = d.magnitude();
    float step = speed * Time::deltaTime();
    transform().SetPosition(distance <= step || distance <= 0 ? target : here + d * (step / distance));
    // The distance measured before the move decides: within ReachDistance
    // the mover already heads for the next point, cutting the corner a little.
    if (distance <= ReachDistance) {
        ++CurrentWayPointID;
        if (CurrentWayPointID >= static_cast<int>(path->path_objs.size())) CurrentWayPointID = 0;
    }
}

}  // namespace jv
