#pragma once

#include "platform/engine/world.h"
#include "platform/physics2d/physics2d.h"

namespace jv {

// The bonus plane: flies straight across the arena and drops a box a
// moment after it passes each drop marker ("SpawnPos"); it leaves at a
// "Finish" area.
class PlaneScript : public Component {
public:
    float ForcePower = 4;
    Template BonusBox;
    Ref<GameObject> SpawnTransform;  // the drop point
    float WaitTime = 0;
    bool IsPosition = false;
    float RandomCount = 0;  // delay after a marker, drawn once per plane

    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(Collider2D& other) override;
};

}  // namespace jv
