#include "shell/seats.h"

namespace jv {

namespace {
bool botsOnly = false;
}  // namespace

void SetBotsOnly(bool on) { botsOnly = on; }
bool BotsOnly() { return botsOnly; }

SeatRole SeatRoleFor(int playerNumers, int needBot, int seat) {
    if (playerNumers < 1 || playerNumers > 4 || seat < 0 || seat > 3) return SeatRole::Empty;
    // With one player the other seats are bots whatever the answer was.
    bool bots = playerNumers == 1 || needBot == 1;
    if (seat < playerNumers) return botsOnly ? SeatRole::Bot : SeatRole::Human;
    return bots ? SeatRole::Bot : SeatRole::Empty;
}

}  // namespace jv
