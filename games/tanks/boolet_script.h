#pragma once

#include <string>

#include "platform/engine/world.h"
#include "platform/physics2d/physics2d.h"

namespace jv {

// A shot (bullet or laser). It is named after whoever fired it: it passes
// through the shooter and the shooter's other shots, takes a tank out,
// breaks a "Hazard", and ends on anything else.
class BooletScript : public Component {
public:
    Template BigExplosion;
    Template Hole;  // optional mark left where the shot ends
    float ForcePower = 10;
    Template SmallExplosion;
    bool IsDeathMatch = false;
    bool IsCaptureFlag = false;
    std::string PlayerTag;
    std::string MyTag;  // capture the flag: the side it hits

    void Start() override;
    void OnTriggerEnter2D(Collider2D& other) override;

private:
    void HitTank(GameObject& tank);
};

}  // namespace jv
