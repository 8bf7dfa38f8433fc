/*
 * Runs a match from seating to the end sequence. Start occupies the seats and schedules StartGame,
 * which sets IsStart; from then on Update drops destroyed pieces and ends an elimination match
 * when one or none is left. The end goes through IGameOver, which takes a MatchResult from
 * DecideResult and applies it once, guarded by ended_. Results name seats by index, looked up from
 * object names cached in Start, so a piece that is already gone can still be scored.
 */
#include "shell/match_controller.h"

#include <algorithm>

#include "platform/store/player_prefs.h"
#include "shell/ads_control.h"
#include "shell/game_catalogue.h"
#include "shell/menu_controller.h"
#include "shell/stored_keys.h"

namespace jv {

namespace {
// Both start delays count from Start. Their gap, 1.2 - 0.5 = 0.7 s, is the time CountdownAnimation
// spends on 3, 2, 1, so these values and its thresholds change together.
constexpr float kStartAnimationDelay = 0.5f;
constexpr float kStartGameDelay = 1.2f;
constexpr float kButtonsDelay = 2.0f;     // single match: the end buttons
constexpr float kScoreboardDelay = 3.0f;  // cups mode: the scoreboard
}  // namespace

MatchController::MatchController() {
    Operation("StartAnimation", &MatchController::StartAnimation);
    Operation("StartGame", &MatchController::StartGame);
    Operation("AddName", &MatchController::AddName);
    Operation("IGameOver", &MatchController::IGameOver);
    Operation("GameOver", &MatchController::IGameOver);
    Operation("GetButtons", &MatchController::GetButtons);
    Operation("GetCount", &MatchController::GetCount);
    Operation("MainMenuButton", &MatchController::MainMenuButton);
    Operation("RestartButton", &MatchController::RestartButton);
}

void MatchController::Awake() {
    PlayerNumers = PlayerPrefs::GetInt(keys::kPlayerNumers);
    NeedBot = PlayerPrefs::GetInt(keys::kNeedBot);
    if (!Source) Source = GetComponent<AudioSource>();
}

bool MatchController::IsCups() const { return PlayerPrefs::GetInt(keys::kIsCups) == 1; }

void MatchController::Start() {
    for (int k = 0; k < 4; ++k) {
        // Names are copied while the pieces exist: once a piece is destroyed its Ref is empty, and
        // SeatOfName still has to place it.
        if (Player[k]) seatNames_[k] = Player[k]->name;
        if (k >= 1 && static_cast<size_t>(k - 1) < AIPlayer.size() && AIPlayer[k - 1])
            botNames_[k] = AIPlayer[k - 1]->name;
    }
    // Occupy the seats; inactive objects stay out of the match.
    for (int k = 0; k < 4; ++k) {
        SeatRole role = SeatRoleFor(PlayerNumers, NeedBot, k);
        GameObject* seat = Player[k].get();
        GameObject* bot = (k >= 1 && static_cast<size_t>(k - 1) < AIPlayer.size()) ? AIPlayer[k - 1].get() : nullptr;
        GameObject* control = static_cast<size_t>(k) < Joystick.size() ? Joystick[k].get() : nullptr;
        // In a bots-only run Red has no bot object: its own piece is made a bot.
        // Otherwise a game's missing bot object means the seat stays empty.
        const bool botInSeat = role == SeatRole::Bot && (botWay == BotWay::SeatFlag || (!bot && BotsOnly()));
        // A bot in seat 2 with SeparateObject switches Player[2] off and AIPlayer[1] on; with
        // SeatFlag Player[2] stays on and MakeBot turns it into the bot.
        if (seat) seat->SetActive(role == SeatRole::Human || botInSeat);
        if (bot) bot->SetActive(role == SeatRole::Bot && botWay == BotWay::SeparateObject);
        if (control) control->SetActive(role == SeatRole::Human);
        if (botInSeat && seat) MakeBot(*seat);
    }
    // Only scheduled here: ActivePlayers is filled further down, before StartGame reads it.
    Invoke("StartAnimation", kStartAnimationDelay);
    Invoke("StartGame", kStartGameDelay);

    // In seat order, a bot seat represented by its bot object.
    ActivePlayers.clear();
    for (int k = 0; k < 4; ++k) {
        GameObject* seat = Player[k].get();
        GameObject* bot = (k >= 1 && static_cast<size_t>(k - 1) < AIPlayer.size()) ? AIPlayer[k - 1].get() : nullptr;
        // The seat's own piece is preferred; an active object without the Player tag is left out
        // of the count.
        if (seat && seat->activeInHierarchy() && seat->CompareTag("Player")) ActivePlayers.push_back(seat);
        else if (bot && bot->activeInHierarchy() && bot->CompareTag("Player")) ActivePlayers.push_back(bot);
    }
    // Players shrinks as pieces go, while ActivePlayers keeps its length, so OccupiedSeats still
    // gives the starting number to the points table.
    Players = ActivePlayers;
    ListNumber = static_cast<int>(Players.size());
    OnSeatsOccupied();
}

void MatchController::SeatOperations(const std::string& prefix, const std::string& suffix,
                                     const std::function<void(int seat)>& op) {
    // op and k are copied into the lambda because it runs after this call and its loop have ended.
    for (int k = 0; k < 4; ++k) Operation(prefix + kSeatKeyPrefixes[k] + suffix, [op, k] { op(k); });
}

void MatchController::DropGone(std::vector<Ref<GameObject>>& pieces) {
    // remove_if moves the live entries forward in their old order, and erase cuts the leftover
    // tail.
    pieces.erase(std::remove_if(pieces.begin(), pieces.end(), [](const Ref<GameObject>& p) { return !p; }),
                 pieces.end());
}

void MatchController::DropOutSeats() {
    DropGone(Players);
    ListNumber = static_cast<int>(Players.size());
}

void MatchController::ShowInterstitial() {
    if (AdsControl* ads = AdsControl::Instance.get()) ads->showAds();
}

bool MatchController::EndIfOneLeft() {
    // Zero counts too, since the last pieces can go in the same frame. IsGameOver stops a second
    // pass.
    if (ListNumber > 1 || IsGameOver) return false;
    IsGameOver = true;
    IsStart = false;
    IGameOver();
    return true;
}

void MatchController::HideControlsOfSeatsOut() {
    // A seat whose piece is gone is out of the match: its stick or button
    // would only cover the field.
    if (ControlsOutliveSeats()) return;
    for (size_t k = 0; k < Joystick.size() && k < Player.size(); ++k) {
        GameObject* control = Joystick[k].get();
        // An empty cached name means the seat had no piece at Start, so a missing piece there is
        // no knock-out.
        if (control && control->activeSelf() && seatNames_[k].size() && !Player[k]) control->SetActive(false);
    }
}

void MatchController::Update() {
    // Nothing is checked before StartGame, so a piece lost during the countdown does not end the
    // match from here.
    if (!IsStart || !EndsByElimination()) return;
    DropOutSeats();
    EndIfOneLeft();
}

void MatchController::StartAnimation() {
    if (TimerAnimation) TimerAnimation->SetActive(true);
    if (AudioSource* s = Source.get()) s->PlayOneShot(SoundGo);
}

void MatchController::StartGame() {
    IsStart = true;
    for (auto& p : ActivePlayers)
        if (GameObject* o = p.get()) SetMoving(*o, true);
    OnStartGame();
}

void MatchController::AddName(const std::string& name) { Names.push_back(name); }

int MatchController::SeatOfName(const std::string& name) const {
    // Seats without a piece or bot object keep an empty cached name, which an empty argument would
    // otherwise match.
    if (name.empty()) return -1;
    for (int k = 0; k < 4; ++k)
        if (seatNames_[k] == name || botNames_[k] == name) return k;
    for (int k = 0; k < 4; ++k)
        if (name == kSeatObjectNames[k]) return k;
    return -1;
}

PointsTable MatchController::Table() const {
    // The lambda calls the virtual PlacePoints through this, so a derived table is used; it must
    // not outlive the controller.
    return [this](int occupied, int place) { return PlacePoints(occupied, place); };
}

MatchResult MatchController::EliminationResult() {
    MatchResult r;
    // Nobody left: the last seats went out together.
    if (ListNumber == 0) {
        r.tie = true;
        r.zeroAll = true;
    }
    if (ListNumber == 1 && !Players.empty() && Players[0]) {
        GameObject& winner = *Players[0];
        if (int seat = SeatOfName(winner.name); seat >= 0) {
            r.banners.push_back(seat);
            r.points.push_back({seat, 3, true});
        }
        r.stop.push_back(&winner);
    }
    // Entry i of the list is place n-1-i; the last one standing is not in
    // it, and a tie's last names are not read.
    const int n = OccupiedSeats();
    // With four seats and the contract's table, Names[0] is place 3 and gets 0, Names[1] gets 1
    // and Names[2] gets 2; i = 3 fails the i + 1 < n test.
    for (size_t i = 0; i < Names.size() && static_cast<int>(i) + 1 < n; ++i) {
        int points = PlacePoints(n, n - 1 - static_cast<int>(i));
        int seat = SeatOfName(Names[i]);
        if (points >= 0 && seat >= 0) r.points.push_back({seat, points, false});
    }
    return r;
}

MatchResult MatchController::FinishingOrderResult(const std::vector<std::string>& order) {
    MatchResult r;
    if (!order.empty())
        if (int seat = SeatOfName(order.front()); seat >= 0) {
            r.banners.push_back(seat);
            r.points.push_back({seat, 3, true});
        }
    const int n = OccupiedSeats();
    // The first name comes up again here as a plain entry; IGameOver skips it because the winner
    // entry ahead of it has set the mark.
    for (size_t place = 0; place < order.size(); ++place) {
        int points = PlacePoints(n, static_cast<int>(place));
        int seat = SeatOfName(order[place]);
        if (points >= 0 && seat >= 0) r.points.push_back({seat, points, false});
    }
    r.stop = ActivePlayers;
    return r;
}

MatchResult MatchController::ScoreRankedEnd(const std::array<int, 4>& scores) {
    MatchResult r = ScoreRankedResult(scores, OccupiedSeats(), Table());
    r.stop = ActivePlayers;
    return r;
}

MatchResult MatchController::TwoTeamEnd(int redGoals, int blueGoals, bool drawBanner) {
    MatchResult r = TwoTeamResult(redGoals, blueGoals, OccupiedSeats(), drawBanner);
    r.stop = ActivePlayers;
    return r;
}

void MatchController::IGameOver() {
    // ended_ is tested first, so OnEndReported gets no more reports after the end.
    if (ended_ || !OnEndReported()) return;
    ended_ = true;
    IsGameOver = true;
    IsStart = false;
    // Read once, so the points and the choice of buttons or scoreboard follow the same value.
    const int cupsKey = PlayerPrefs::GetInt(keys::kIsCups);
    const bool scores = PlaysForTournament() && cupsKey == 1;
    const MatchResult r = DecideResult();

    // 1. the panel, the music off
    if (GameOverPanel) GameOverPanel->SetActive(true);
    if (BGMusic) BGMusic->SetActive(false);
    // 2. the tie (its zeros in single matches too) or the winners' banners
    if (r.tie && GameOverTie) GameOverTie->SetActive(true);
    // Zeros go in before step 3, where place points from an elimination list can still replace
    // them.
    if (r.zeroAll)
        for (int k = 0; k < 4; ++k) PlayerPrefs::SetInt(NewCountKey(k), 0);
    for (int seat : r.banners)
        if (GameObject* banner = WinObject[static_cast<size_t>(seat & 3)].get()) banner->SetActive(true);
    // 3. place points; a marked winner is never written again
    if (scores)
        for (const MatchResult::Points& p : r.points) {
            bool& mark = WinnerMark(p.seat);
            if (mark) continue;
            PlayerPrefs::SetInt(NewCountKey(p.seat), p.points);
            if (p.winner) mark = true;
        }
    // 4. the pieces stop
    for (const Ref<GameObject>& piece : r.stop)
        if (GameObject* o = piece.get()) SetMoving(*o, false);
    OnGameOver();
    // 5. end buttons or the scoreboard
    // A stored value other than 0 or 1 (a damaged settings file) is no
    // tournament: the player gets the end buttons rather than a dead end.
    if (PlaysForTournament() && cupsKey == 1) Invoke("GetCount", kScoreboardDelay);
    else Invoke("GetButtons", kButtonsDelay);
    // 6. an interstitial after every match
    ShowInterstitial();
}

void MatchController::GetButtons() {
    if (GameOverButtons) GameOverButtons->SetActive(true);
}

void MatchController::GetCount() {
    SceneManager::LoadScene(scoreboardScene.empty() ? ScoreboardSceneFor(SceneManager::ActiveSceneName())
                                                    : scoreboardScene);
}

void MatchController::PlayButtonSound() {
    if (AudioSource* s = Source.get()) s->PlayOneShot(ButtonSound);
}

void MatchController::MainMenuButton() {
    PlayButtonSound();
    // 0 means no picker, and leaves isOpenMap as it was.
    if (mapPicker != 0) MenuController::isOpenMap = mapPicker;
    SceneManager::LoadScene("menu");
}

void MatchController::RestartButton() {
    PlayButtonSound();
    // Loading the active scene again builds a new controller, so ended_, Names and the winner
    // marks start fresh.
    SceneManager::LoadScene(SceneManager::ActiveSceneBuildIndex());
}

}  // namespace jv
