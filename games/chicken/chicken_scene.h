#pragma once

namespace jv {

// The scene "ChikkenGame": a farmyard with the four seats' pens and two
// dozen chickens loose in the middle.
void BuildChikkenScene();

}  // namespace jv
