#pragma once

// A match scene of four plain seat pieces around controller C: the main
// camera with the controller, the contract's panels and banners, and the
// seat objects "PlayerRed" .. "PlayerYellow" tagged "Player".

#include "platform/engine/game_object.h"
#include "shell/match_scene.h"
#include "shell/seats.h"

namespace jv::test {

template <class C>
C* BuildPlainMatchScene(GameObject** canvasOut = nullptr) {
    World::BuildBatch batch(World::Current());
    GameObject* cam = BuildMainCamera();
    C* match = cam->AddComponent<C>();
    GameObject* canvas = BuildCanvas();
    BuildMatchUi(*match, *canvas);
    for (int k = 0; k < 4; ++k) {
        GameObject* seat = CreateObject(kSeatObjectNames[k]);
        seat->tag = "Player";
        match->Player[static_cast<size_t>(k)] = seat;
    }
    if (canvasOut) *canvasOut = canvas;
    return match;
}

}  // namespace jv::test
