#pragma once

namespace jv {

// "Ninja": four floppy ninjas in a walled arena seen from the side.
void BuildNinjaScene();

}  // namespace jv
