#pragma once

namespace jv {

// "Soccer": a walled pitch with a goal at each end, four footballers and
// the bot that stands in for team Blue when one person plays.
void BuildSoccerScene();

}  // namespace jv
