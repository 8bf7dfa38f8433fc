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

int PlacePointsFor(int occupiedSeats, int outIndex) {
    // Rows: occupied seats; columns: first, second, third out.
    switch (occupiedSeats) {
        case 4: return outIndex >= 0 && outIndex <= 2 ? outIndex : -1;
        case 3: return outIndex == 0 ? 0 : outIndex == 1 ? 2 : -1;
        case 2: return outIndex == 0 ? 0 : -1;
        default: return -1;
    }
}

}  // namespace jv
