#pragma once

namespace jv {

// "Bumpercar": the four-sided arena.
void BuildBumpercarScene();

}  // namespace jv
