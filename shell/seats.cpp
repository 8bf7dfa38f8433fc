#include "shell/seats.h"

namespace jv {

SeatRole SeatRoleFor(int playerNumers, int needBot, int seat) {
    if (playerNumers < 1 || playerNumers > 4 || seat < 0 || seat > 3) return SeatRole::Empty;
    if (seat < playerNumers) return SeatRole::Human;
    // With one player the other seats are bots whatever the answer was.
    bool bots = playerNumers == 1 || needBot == 1;
    return bots ? SeatRole::Bot : SeatRole::Empty;
}

}  // namespace jv
