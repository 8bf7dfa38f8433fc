#pragma once

#include <string>

namespace jv::shooter {

// The kit's game manager: what lives across the menu and the match scenes.
struct GameManager {
    static std::string userName;
    static int localNetworkId;     // the local player's id in a match
    static int botNumber;          // opponents of a single game
    static int botMax;             // the most bots a single game takes
    static bool returnToCount;     // open the player-count panel when the front menu starts
    static bool playing;
    static bool playerIsBot;       // the local seat is driven by a bot (bots-only runs)
    static void Reset();
};

}  // namespace jv::shooter
