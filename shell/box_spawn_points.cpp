/*
 * Takes a place off the free list when a box is put there and returns it by name when the box is
 * gone. The name is the only link between box and place, so the caller has to keep it.
 */
#include "shell/box_spawn_points.h"

#include "platform/engine/game_object.h"
#include "platform/engine/random.h"

namespace jv {

std::string PlaceBoxAtFreePoint(std::vector<Ref<GameObject>>& free, const Template& box) {
    if (free.empty() || !box) return {};
    GameObject* point = free[static_cast<size_t>(Random::Range(0, static_cast<int>(free.size())))].get();
    if (!point) return {};
    const std::string name = point->name;
    // By name: the first free place of that name takes the box.
    for (auto it = free.begin(); it != free.end(); ++it) {
        GameObject* p = it->get();
        if (!p || p->name != name) continue;
        if (GameObject* placed = Instantiate(box, p->transform().position(), p->transform().rotation())) placed->name = name;
        // Erasing invalidates the iterator, so the loop must end here.
        free.erase(it);
        break;
    }
    return name;
}

void FreeBoxPoint(std::vector<Ref<GameObject>>& free, const std::vector<Ref<GameObject>>& all,
                  const std::string& name) {
    // A name that is already free is left alone, so handing it back twice does not list it twice.
    for (auto& p : free)
        if (p && p->name == name) return;
    for (auto& p : all)
        if (p && p->name == name) free.push_back(p);
}

}  // namespace jv
