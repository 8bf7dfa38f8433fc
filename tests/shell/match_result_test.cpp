/*
 * Checks how a finished match turns scores into banners, place points and tie flags, both for
 * ranked seats and for two teams. Each result goes through Written, which reduces its list of
 * points to one value per seat, so the tests compare what would finally be stored and not the raw
 * list. A seat missing from that map is one that gets no write, which is different from a seat
 * written with 0.
 */
#include "shell/match_result.h"

#include <gtest/gtest.h>

#include <map>

namespace jv {
namespace {

// Seat -> points as the end would write them in cups mode, winner first.
std::map<int, int> Written(const MatchResult& r) {
    std::map<int, int> out;
    // Seats whose winner entry has been seen. Later entries for such a seat are skipped, while for
    // other seats the last entry overwrites the earlier ones.
    std::map<int, bool> marked;
    for (const MatchResult::Points& p : r.points) {
        if (marked[p.seat]) continue;
        out[p.seat] = p.points;
        if (p.winner) marked[p.seat] = true;
    }
    return out;
}

TEST(ContractPlacePoints, ByPlaceAndSeats) {
    // Indexed by place from 0. The last place gets 0 whatever the number of seats, so place 2 is
    // worth 1 among four but 0 among three.
    const int four[] = {3, 2, 1, 0}, three[] = {3, 2, 0}, two[] = {3, 0};
    for (int p = 0; p < 4; ++p) EXPECT_EQ(ContractPlacePoints(4, p), four[p]);
    for (int p = 0; p < 3; ++p) EXPECT_EQ(ContractPlacePoints(3, p), three[p]);
    for (int p = 0; p < 2; ++p) EXPECT_EQ(ContractPlacePoints(2, p), two[p]);
    // -1 answers a place that does not exist, starting at place == seats, and also a lone seat.
    EXPECT_EQ(ContractPlacePoints(3, 3), -1);
    EXPECT_EQ(ContractPlacePoints(2, 2), -1);
    EXPECT_EQ(ContractPlacePoints(1, 0), -1);
    EXPECT_EQ(ContractPlacePoints(4, -1), -1);
}

TEST(ScoreRankedResult, RanksTheOccupiedSeats) {
    struct Row {
        std::array<int, 4> scores;
        int occupied;
        std::vector<int> banners;
        std::map<int, int> points;  // seats not listed are never written
    };
    // Ties use up the places they cover: with 4, 4, 1, 0 seats 0 and 1 both take place 0, so seat
    // 2 is at place 2 and gets 1, not 2.
    const Row rows[] = {
        {{5, 3, 1, 0}, 4, {0}, {{0, 3}, {1, 2}, {2, 1}, {3, 0}}},
        // Tied below the top: both share the best place they hold.
        {{5, 3, 3, 0}, 4, {0}, {{0, 3}, {1, 2}, {2, 2}, {3, 0}}},
        {{5, 1, 1, 1}, 4, {0}, {{0, 3}, {1, 2}, {2, 2}, {3, 2}}},
        {{2, 4, 1, 0}, 3, {1}, {{0, 2}, {1, 3}, {2, 0}}},  // Yellow is not in the match
        {{4, 4, 1, 0}, 4, {0, 1}, {{0, 3}, {1, 3}, {2, 1}, {3, 0}}},
        {{0, 2, 0, 0}, 2, {1}, {{0, 0}, {1, 3}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.scores[0] << "," << row.scores[1] << "," << row.scores[2] << ","
                                        << row.scores[3] << " with " << row.occupied);
        MatchResult r = ScoreRankedResult(row.scores, row.occupied);
        EXPECT_FALSE(r.tie);
        EXPECT_FALSE(r.zeroAll);
        EXPECT_EQ(r.banners, row.banners);
        EXPECT_EQ(Written(r), row.points);
    }
}

TEST(ScoreRankedResult, NobodyScoringIsTheTieWithFourZeros) {
    MatchResult r = ScoreRankedResult({0, 0, 0, 0}, 4);
    EXPECT_TRUE(r.tie);
    EXPECT_TRUE(r.zeroAll);
    EXPECT_TRUE(r.banners.empty());
    EXPECT_TRUE(r.points.empty());
}

TEST(ScoreRankedResult, UsesTheGamesTable) {
    auto flat = [](int, int place) { return place == 0 ? 5 : 1; };
    // Seats 1 and 2 share the top, where the table says 5, yet both keep 3. Seats 3 and 0 take the
    // table's 1.
    MatchResult r = ScoreRankedResult({1, 3, 3, 2}, 4, flat);
    EXPECT_EQ(Written(r), (std::map<int, int>{{0, 1}, {1, 3}, {2, 3}, {3, 1}})) << "the winners' 3 stands";
}

TEST(TwoTeamResult, WinnerTeamScoresOnlyWithItsSecondSeat) {
    struct Row {
        int red, blue, inPlay;
        bool drawBanner;
        std::vector<int> banners;
        std::map<int, int> points;
        bool tie;
    };
    // Red holds seats 0 and 3, blue seats 1 and 2. With three in play seat 3 is absent, so a red
    // win raises one banner and writes no points, while a blue win still has both its seats and
    // writes 3 for seat 1 and 0 for seat 0.
    const Row rows[] = {
        {3, 1, 4, true, {0, 3}, {{0, 3}, {1, 0}}, false},
        {3, 1, 3, true, {0}, {}, false},  // Yellow not on the field
        {1, 3, 3, true, {1, 2}, {{1, 3}, {0, 0}}, false},
        {1, 3, 2, true, {1}, {}, false},
        {2, 2, 4, true, {}, {}, true},
        {2, 2, 4, false, {}, {}, false},  // capture the flag shows nothing on a draw
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.red << ":" << row.blue << " with " << row.inPlay);
        MatchResult r = TwoTeamResult(row.red, row.blue, row.inPlay, row.drawBanner);
        EXPECT_EQ(r.banners, row.banners);
        EXPECT_EQ(Written(r), row.points);
        EXPECT_EQ(r.tie, row.tie);
        EXPECT_FALSE(r.zeroAll);
    }
}

}  // namespace
}  // namespace jv
