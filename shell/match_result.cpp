#include "shell/match_result.h"

#include <algorithm>

namespace jv {

int ContractPlacePoints(int occupiedSeats, int place) {
    static constexpr int kFour[] = {3, 2, 1, 0};
    static constexpr int kThree[] = {3, 2, 0};
    static constexpr int kTwo[] = {3, 0};
    if (place < 0 || place >= occupiedSeats) return -1;
    switch (occupiedSeats) {
        case 4: return kFour[place];
        case 3: return kThree[place];
        case 2: return kTwo[place];
        default: return -1;
    }
}

MatchResult ScoreRankedResult(const std::array<int, 4>& scores, int occupiedSeats, const PointsTable& table) {
    MatchResult r;
    const int top = *std::max_element(scores.begin(), scores.end());
    if (top == 0) {
        r.tie = true;
        r.zeroAll = true;
        return r;
    }
    for (int k = 0; k < 4; ++k)
        if (scores[static_cast<size_t>(k)] == top) {
            r.banners.push_back(k);
            r.points.push_back({k, 3, true});
        }
    // A seat's position is the number of occupied seats that scored more, so
    // tied seats share the best place they hold together and every occupied
    // seat is written (a first-match lookup would leave the other tied seats
    // with a key from an earlier match).
    const int n = std::clamp(occupiedSeats, 0, 4);
    for (int k = 0; k < n; ++k) {
        int place = 0;
        for (int j = 0; j < n; ++j)
            if (scores[static_cast<size_t>(j)] > scores[static_cast<size_t>(k)]) ++place;
        if (int points = table(n, place); points >= 0) r.points.push_back({k, points, false});
    }
    return r;
}

MatchResult TwoTeamResult(int redGoals, int blueGoals, int objectsInPlay, bool drawBanner) {
    constexpr int kRed = 0, kBlue = 1, kGreen = 2, kYellow = 3;
    MatchResult r;
    if (redGoals > blueGoals) {
        r.banners.push_back(kRed);
        if (objectsInPlay >= 4) {
            r.banners.push_back(kYellow);
            r.points = {{kRed, 3, false}, {kBlue, 0, false}};
        }
    } else if (blueGoals > redGoals) {
        r.banners.push_back(kBlue);
        if (objectsInPlay >= 3) {
            r.banners.push_back(kGreen);
            r.points = {{kBlue, 3, false}, {kRed, 0, false}};
        }
    } else {
        r.tie = drawBanner;
    }
    return r;
}

}  // namespace jv
