#include "games/bank/street_car_script.h"

#include "platform/engine/game_object.h"

namespace jv {

void StreetCarScript::Update() { transform().Translate(transform().up() * (Speed * Time::deltaTime())); }

}  // namespace jv
