#pragma once

#include <array>
#include <string>

#include "shell/stored_keys.h"

namespace jv {

// Seats are always Red, Blue, Green, Yellow, index 0 to 3.
inline constexpr std::array<const char*, 4> kSeatObjectNames{"PlayerRed", "PlayerBlue", "PlayerGreen",
                                                             "PlayerYellow"};
inline constexpr std::array<const char*, 4> kSeatKeyPrefixes{"Red", "Blue", "Green", "Yellow"};

enum class SeatRole { Empty, Human, Bot };

// Who sits in a seat for a player count and bots answer. One player always
// plays three bots, four players never get one; a count outside 1 to 4
// seats nobody.
SeatRole SeatRoleFor(int playerNumers, int needBot, int seat);

// Headless sweeps only: every seat a player count would occupy is a bot,
// Red's included. Off in the game.
void SetBotsOnly(bool on);
bool BotsOnly();

// "RedNewCount" and friends, from the key table.
inline std::string NewCountKey(int seat) { return keys::kNewCount[seat & 3]; }
inline std::string PlayerCountKey(int seat) { return keys::kPlayerCount[seat & 3]; }

}  // namespace jv
