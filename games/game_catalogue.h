#pragma once

#include <span>

#include "shell/game_catalogue.h"

namespace jv {

// Every game and map, with the builders of the built ones. Adding a game is
// its folder and its row here.
std::span<const CatalogueRow> GamesCatalogue();

}  // namespace jv
