/*
 * Plays whole matches with featureless pieces to pin down what the base match controller does by
 * itself: which seats are filled, when play starts, how knock-outs turn into points, and what
 * follows the end. Each test stores the seat setup, loads the scene, lets the countdown pass and
 * removes pieces. It then reads the results from stored points, traced events and host calls. The
 * scene builder leaves the current controller in a global pointer, which is replaced on every
 * load, so a pointer kept from before a load must not be used.
 */
#include "shell/match_controller.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/engine/game_object.h"
#include "shell/match_scene.h"
#include "shell/menu_controller.h"
#include "shell/seats.h"
#include "tests/support/scene_fixture.h"

namespace jv {
namespace {

// A match of four plain pieces: the contract and nothing else.
class PlainMatch : public MatchController {
public:
    // Holds the last order given to each piece. A name that is missing was never told anything,
    // which differs from a stored false.
    std::map<std::string, bool> moving;
    std::vector<std::string> madeBots;

protected:
    void MakeBot(GameObject& seat) override { madeBots.push_back(seat.name); }
    void SetMoving(GameObject& piece, bool on) override { moving[piece.name] = on; }
};

PlainMatch* gMatch = nullptr;
// A global because the scene builder takes no arguments. It must be set before the scene is loaded
// and put back afterwards, or later tests would inherit it.
MatchController::BotWay gBotWay = MatchController::BotWay::SeatFlag;

void BuildPlainMatch() {
    World::BuildBatch batch(World::Current());
    GameObject* cam = BuildMainCamera();
    auto* match = cam->AddComponent<PlainMatch>();
    match->botWay = gBotWay;
    // Points at the match of the latest load; every reload of the scene replaces it.
    gMatch = match;
    GameObject* canvas = BuildCanvas();
    BuildMatchUi(*match, *canvas);
    for (int k = 0; k < 4; ++k) {
        GameObject* seat = CreateObject(kSeatObjectNames[k]);
        seat->tag = "Player";
        match->Player[k] = seat;
        match->Joystick.push_back(BuildSeatButton(*canvas, k, *cam, "StartGame", "StartGame"));
        // The first seat has no bot object, so the bot list holds three entries and the bot of
        // seat k is at k - 1.
        if (k > 0) {
            GameObject* bot = CreateObject(std::string("Bot") + kSeatKeyPrefixes[k]);
            bot->tag = "Player";
            // Bot objects start switched off; the controller turns on those it needs when bots are
            // separate objects.
            bot->SetActive(false);
            match->AIPlayer.push_back(bot);
        }
    }
}

class MatchContract : public test::SceneFixture {
protected:
    MatchContract() {
        world.RegisterScene("PlainMatch", BuildPlainMatch);
        RegisterMatchExits();
    }
    void Play(int players, int needBot, int cups = 0) {
        // The seat setup has to be stored before the load, because the controller takes it up as
        // the scene starts. A cups value of 1 means cups mode and 0 a single match.
        StoreSeats(players, needBot, cups);
        Load("PlainMatch");
        world.Frame();
    }
    // Knocks seats out in this order, each in its own frame.
    void KnockOut(const std::vector<int>& seats) {
        for (int s : seats) {
            // The index is looked up for each seat because the list holds only active seats, so
            // position and seat number can differ. An absent seat gives -1, which becomes a huge
            // index that at() rejects with an exception.
            GameObject* o = gMatch->ActivePlayers.at(static_cast<size_t>(Index(s))).get();
            // The name is reported while the object still exists; the order of these reports is
            // what the place points are based on.
            gMatch->AddName(o->name);
            world.Destroy(o);
            world.Frame();
        }
        world.Frame();  // the controller sees a destruction in the frame after it
    }
    int Index(int seat) const {
        for (size_t i = 0; i < gMatch->ActivePlayers.size(); ++i)
            if (gMatch->ActivePlayers[i] && gMatch->SeatOfObject(*gMatch->ActivePlayers[i]) == seat)
                return static_cast<int>(i);
        return -1;
    }
    std::vector<int> Points() const {
        std::vector<int> p;
        // -1 marks a seat whose points were never written, which must stay distinct from a stored
        // 0.
        for (int k = 0; k < 4; ++k) p.push_back(PlayerPrefs::HasKey(NewCountKey(k)) ? PlayerPrefs::GetInt(NewCountKey(k)) : -1);
        return p;
    }
};

TEST_F(MatchContract, SeatActivationTable) {
    using R = SeatRole;
    struct Row {
        int players, needBot;
        std::array<R, 4> roles;
    };
    // One player gets three bots with NeedBot 0 and 1 alike. With two players only the exact value
    // 1 fills the free seats, so 7 counts as no. Player counts outside 1 to 4 leave every seat
    // empty.
    const Row rows[] = {
        {1, 0, {R::Human, R::Bot, R::Bot, R::Bot}},       {1, 1, {R::Human, R::Bot, R::Bot, R::Bot}},
        {2, 1, {R::Human, R::Human, R::Bot, R::Bot}},     {2, 0, {R::Human, R::Human, R::Empty, R::Empty}},
        {2, 7, {R::Human, R::Human, R::Empty, R::Empty}}, {3, 1, {R::Human, R::Human, R::Human, R::Bot}},
        {3, 0, {R::Human, R::Human, R::Human, R::Empty}}, {4, 1, {R::Human, R::Human, R::Human, R::Human}},
        {4, 0, {R::Human, R::Human, R::Human, R::Human}}, {0, 1, {R::Empty, R::Empty, R::Empty, R::Empty}},
        {5, 1, {R::Empty, R::Empty, R::Empty, R::Empty}}, {-1, 1, {R::Empty, R::Empty, R::Empty, R::Empty}},
    };
    for (const Row& row : rows) {
        for (auto way : {MatchController::BotWay::SeatFlag, MatchController::BotWay::SeparateObject}) {
            SCOPED_TRACE(testing::Message() << row.players << " players, NeedBot " << row.needBot
                                            << (way == MatchController::BotWay::SeatFlag ? ", seat flag" : ", bot object"));
            gBotWay = way;
            Play(row.players, row.needBot);
            std::vector<std::string> expected;
            for (int k = 0; k < 4; ++k) {
                EXPECT_EQ(SeatRoleFor(row.players, row.needBot, k), row.roles[k]) << "seat " << k;
                GameObject* seat = Find(kSeatObjectNames[k]);
                GameObject* bot = k > 0 ? gMatch->AIPlayer[k - 1].get() : nullptr;
                // A bot seat keeps its seat object only in the seat flag way. With one player,
                // seat 1 is then played by its own object; in the other way that object is off and
                // the seat's bot object is on instead.
                bool seatOn = row.roles[k] == R::Human || (row.roles[k] == R::Bot && way == MatchController::BotWay::SeatFlag);
                // Find gives null for a seat that is switched off, so the null check stands for on
                // or off.
                EXPECT_EQ(seat != nullptr, seatOn) << "seat object " << k;
                if (bot) {
                    EXPECT_EQ(bot->activeSelf(), row.roles[k] == R::Bot && way == MatchController::BotWay::SeparateObject);
                }
                EXPECT_EQ(gMatch->Joystick[k]->activeSelf(), row.roles[k] == R::Human) << "control " << k;
                if (row.roles[k] != R::Empty)
                    expected.push_back(row.roles[k] == R::Bot && way == MatchController::BotWay::SeparateObject
                                           ? std::string("Bot") + kSeatKeyPrefixes[k]
                                           : kSeatObjectNames[k]);
            }
            std::vector<std::string> active;
            for (auto& p : gMatch->ActivePlayers) active.push_back(p->name);
            EXPECT_EQ(active, expected) << "in seat order, a bot seat by its bot object";
            // The number of seats in play counts humans and bots together.
            EXPECT_EQ(gMatch->ListNumber, static_cast<int>(expected.size()));
        }
    }
    // Restores the default for the tests that follow.
    gBotWay = MatchController::BotWay::SeatFlag;
}

TEST_F(MatchContract, ASeatsControlGoesAwayWhenItsSeatIsOut) {
    Play(4, 0);
    Seconds(1.5);
    ASSERT_TRUE(Find("ButtonBlue") && Find("ButtonBlue")->activeInHierarchy());
    KnockOut({1});
    EXPECT_EQ(Find("ButtonBlue"), nullptr) << "the seat that is out keeps no control";
    for (const char* still : {"ButtonRed", "ButtonGreen", "ButtonYellow"})
        EXPECT_TRUE(Find(still) && Find(still)->activeInHierarchy()) << still;
}

TEST_F(MatchContract, ASeatPlayedByKeysShowsAKeyHintInsteadOfItsControl) {
    Play(2, 0);
    Seconds(0.2);
    auto drawn = [](const std::string& name) {
        // Both checks are needed: a key hint hides only the button's image while the button object
        // stays active and keeps answering.
        GameObject* o = Find(name);
        return o && o->activeInHierarchy() && o->GetComponent<Image>()->enabled();
    };
    ASSERT_TRUE(drawn("ButtonRed"));
    EXPECT_TRUE(Find("SeatKeysRed") && Find("SeatKeysRed")->GetComponent<Text>()->enabled())
        << "the countdown names the seat's keys";
    // One press and release of Space is enough to mark the first seat as played by keys.
    input().Queue({InputEvent::Kind::KeyDown, 0, {}, "Space"});
    input().Queue({InputEvent::Kind::KeyUp, 0, {}, "Space"});
    world.Frame();
    world.Frame();
    EXPECT_FALSE(drawn("ButtonRed"));
    EXPECT_TRUE(Find("KeyHintRed")->GetComponent<Text>()->enabled());
    EXPECT_TRUE(drawn("ButtonBlue")) << "only the seat that used its keys";
    EXPECT_TRUE(Find("ButtonRed")->GetComponent<SeatButton>()->isActiveAndEnabled()) << "its corner still answers";
    // Noting a touch for the same seat brings its drawn button back.
    input().NoteDevice(0, SeatDevice::Touch);
    world.Frame();
    EXPECT_TRUE(drawn("ButtonRed"));
    Seconds(3);
    EXPECT_FALSE(Find("SeatKeysRed")->GetComponent<Text>()->enabled()) << "the countdown's key labels go";
    // Clears the device noted for the seat, so that it does not carry over into another test.
    input().NoteDevice(0, SeatDevice::None);
}

TEST_F(MatchContract, CountdownAndStartTimes) {
    Play(2, 1);
    EXPECT_FALSE(gMatch->IsStart);
    // Empty means that no piece received any order before the start, not even one to stand still.
    EXPECT_TRUE(gMatch->moving.empty());
    Seconds(1.3);
    // An event can only fall on a frame, so it may be off by one frame of 1/60 second; the tiny
    // extra absorbs rounding.
    EXPECT_NEAR(ShownAt("TimerAnimation"), 0.5, 1.0 / 60 + 1e-9);
    EXPECT_TRUE(gMatch->IsStart);
    // Two humans plus two bots make four pieces.
    EXPECT_EQ(gMatch->moving.size(), 4u) << "every active seat may move";
}

// The place points of Part-like tables: knock-out order (seats) -> points per seat.
TEST_F(MatchContract, PlacePointsInCupsMode) {
    struct Row {
        int players, needBot;
        std::vector<int> outOrder;  // seats knocked out, first to last
        std::vector<int> points;    // per seat; -1 = never written
    };
    // The first row traced: seat 2 goes out first and gets 0, seat 0 gets 1, seat 3 gets 2, and
    // seat 1 is left as the winner with 3. Listed by seat, that is {1, 3, 0, 2}.
    const Row rows[] = {
        {1, 0, {2, 0, 3}, {1, 3, 0, 2}},        // four seats: 0, 1, 2 and the winner 3
        {3, 1, {1, 3, 0}, {2, 0, 3, 1}},        // three players and a bot: still four seats
        {3, 0, {2, 0}, {2, 3, 0, -1}},          // three players: first out 0, second out 2
        {2, 0, {0}, {0, 3, -1, -1}},            // two players: loser 0, winner 3
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.players << " players, NeedBot " << row.needBot);
        // Removes what the previous row stored; otherwise a seat left out of this match would show
        // old points instead of -1.
        for (int k = 0; k < 4; ++k) PlayerPrefs::DeleteKey(NewCountKey(k));
        Play(row.players, row.needBot, 1);
        Seconds(1.3);
        // Host calls add up over the rows, so only the difference belongs to this match.
        int adsBefore = HostCalls("show_Inter_Ad");
        KnockOut(row.outOrder);
        EXPECT_TRUE(gMatch->IsGameOver);
        EXPECT_EQ(Points(), row.points);
        EXPECT_EQ(HostCalls("show_Inter_Ad"), adsBefore + 1) << "one interstitial per match";
    }
}

TEST_F(MatchContract, SameFrameTieZeroesEveryoneThenScoresEarlierOuts) {
    Play(1, 1, 1);
    Seconds(1.3);
    KnockOut({1});
    // The last three go out together.
    for (int seat : {0, 2, 3}) {
        GameObject* o = gMatch->ActivePlayers.at(static_cast<size_t>(Index(seat))).get();
        gMatch->AddName(o->name);
        world.Destroy(o);
    }
    world.Frames(2);
    EXPECT_GE(ShownAt("GameOverTie"), 0);
    // ShownAt is negative for something never shown. Three values of -1 add up to -3, while one
    // banner shown at time 0 or later would lift the sum to at least -2.
    EXPECT_LT(ShownAt("WinRed") + ShownAt("WinGreen") + ShownAt("WinYellow"), -2) << "no winner banner";
    // Tie: all 0, then the list still scores: Blue 0, Red 1, Green 2; Yellow (4th name) is not read.
    EXPECT_EQ(Points(), (std::vector<int>{1, 0, 2, 0}));
}

TEST_F(MatchContract, SingleMatchWritesNothingAndShowsButtonsAfterTwoSeconds) {
    Play(2, 0, 0);
    Seconds(1.3);
    KnockOut({1});
    double over = ShownAt("GameOverPanel");
    ASSERT_GE(over, 0);
    EXPECT_GE(ShownAt("WinRed"), 0);
    // The same piece was allowed to move at the start, so the entry has changed from true to
    // false.
    EXPECT_FALSE(gMatch->moving["PlayerRed"]) << "the winner is stopped";
    EXPECT_EQ(Points(), (std::vector<int>{-1, -1, -1, -1}));
    EXPECT_EQ(HostCalls("show_Inter_Ad"), 1);
    Seconds(2.1);
    // The buttons follow the panel by two seconds, give or take one frame.
    EXPECT_NEAR(ShownAt("GameOverButtons") - over, 2.0, 1.0 / 60 + 1e-9);
    EXPECT_EQ(world.activeScene().name, "PlainMatch") << "no scoreboard in a single match";
}

// A damaged tournament flag (neither 0 nor 1) ends like a single match,
// never on a panel with no way out.
TEST_F(MatchContract, AnUnknownTournamentFlagStillGivesTheEndButtons) {
    Play(2, 0, 2);
    Seconds(1.3);
    KnockOut({1});
    double over = ShownAt("GameOverPanel");
    ASSERT_GE(over, 0);
    Seconds(2.1);
    EXPECT_NEAR(ShownAt("GameOverButtons") - over, 2.0, 1.0 / 60 + 1e-9);
    EXPECT_EQ(Points(), (std::vector<int>{-1, -1, -1, -1}));
}

TEST_F(MatchContract, SingleMatchTieStillWritesZeros) {
    Play(2, 0, 0);
    Seconds(1.3);
    // No names are reported here, so the zeros can only come from the tie itself. It writes all
    // four seats, even the two that nobody plays, whereas a single match with a winner writes
    // none.
    for (int seat : {0, 1}) world.Destroy(gMatch->ActivePlayers.at(static_cast<size_t>(Index(seat))).get());
    world.Frames(2);
    EXPECT_EQ(Points(), (std::vector<int>{0, 0, 0, 0}));
}

TEST_F(MatchContract, CupsModeLoadsTheScoreboardThreeSecondsLater) {
    Play(2, 0, 1);
    Seconds(1.3);
    KnockOut({0});
    double over = ShownAt("GameOverPanel");
    // The two waits bracket the three seconds: at 2.9 the match scene is still active, and at 3.1
    // the scoreboard has replaced it.
    Seconds(2.9);
    EXPECT_EQ(world.activeScene().name, "PlainMatch");
    Seconds(0.2);
    EXPECT_EQ(world.activeScene().name, "TournamentScene");
    const TraceEvent* load = nullptr;
    // Keeps the last matching event, whose own time gives a finer check than the two waits above.
    for (const TraceEvent* e : trace.Of("scene"))
        if (e->Text("name") == "TournamentScene") load = e;
    ASSERT_TRUE(load);
    EXPECT_NEAR(load->t - over, 3.0, 1.0 / 60 + 1e-9);
    EXPECT_LT(ShownAt("GameOverButtons"), 0) << "cups mode never shows the end buttons";
}

TEST_F(MatchContract, EndButtons) {
    Play(2, 0, 0);
    gMatch->mapPicker = 3;
    MenuController::isOpenMap = 0;
    gMatch->RestartButton();
    world.Frame();
    EXPECT_EQ(world.activeScene().name, "PlainMatch");
    // The scene name is the same before and after a restart, so the load count is what proves that
    // it was loaded again.
    EXPECT_EQ(world.sceneLoadCount(), 2);
    // The restart built a new controller, and the global pointer now leads to that one, so the
    // value has to be set again.
    gMatch->mapPicker = 3;
    gMatch->MainMenuButton();
    world.Frame();
    EXPECT_EQ(world.activeScene().name, "menu");
    // Leaving for the menu passes on which map picker to open there.
    EXPECT_EQ(MenuController::isOpenMap, 3);
    // This value belongs to the class and outlives the scene, so it is reset for later tests.
    MenuController::isOpenMap = 0;
}

}  // namespace
}  // namespace jv
