#pragma once

#include "games/tanks/tank_piece.h"

namespace jv {

// A human's tank, played with the seat's one button: held, it drives;
// released, it turns again; every tap fires and reverses the turn.
class TankScript : public TankPiece {
public:
    TankScript();

    void PressButton();
    void ButtonUp();
    void PlayerButton();

protected:
    void AfterShot(float dt) override;
};

}  // namespace jv
