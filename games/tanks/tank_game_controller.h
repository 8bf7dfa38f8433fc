#pragma once

#include <array>

#include "shell/match_controller.h"

namespace jv {

// Releases or stops a tank by its kind: a human's through its TankScript, a
// bot's through its TankAI. Every tank controller stops its pieces so.
void SetTankMoving(GameObject& tank, bool on);

// The classic tank match: elimination on the shared contract, with
// separate bot tanks, the release by tank kind and the bonus planes.
class TankGameController : public MatchController {
public:
    TankGameController();

    Template Plane;
    std::array<Ref<GameObject>, 2> PlaneStartPos;  // position and heading
    float BonusTimer = 0;   // since the last plane
    float RandomTimer = 0;  // until the next plane

    void Update() override;

protected:
    void SetMoving(GameObject& piece, bool on) override { SetTankMoving(piece, on); }
    void OnSeatsOccupied() override;

private:
    void SendPlanes();
};

}  // namespace jv
