#pragma once

#include "platform/engine/world.h"
#include "platform/shooter/arena.h"
#include "platform/ui/widgets.h"

namespace jv {

class BattleManager;

// Aim fire: while the aiming ray rests on something tagged "Atirar" the
// weapon fires by itself; empty sky changes nothing, anything else lets go.
class Raycast : public Component {
public:
    Ref<GameObject> Camera;       // the aiming camera
    shooter::RayHit Hit;
    float rangetiro = 100;
    Ref<BattleManager> fpsControle;  // whose primary trigger is pressed
    Ref<Text> AimInfo;            // the HUD text shown at the weapon

    void Update() override;
};

// On a panel: each showing resets the kill count line and asks for an interstitial.
class InterestitialShow : public Component {
public:
    void OnEnable() override;
};

}  // namespace jv
