#pragma once

#include <array>
#include <string>
#include <vector>

#include "shell/game_catalogue.h"

#include "platform/audio/audio.h"
#include "platform/engine/world.h"

namespace jv {

// The party menu. It shows one panel at a time (game grid, player count,
// bots question, map pickers, tournament panels), writes the hand-off keys
// and loads the chosen match. Match controllers set isOpenMap before
// returning so the menu reopens the right map picker (2 run, 3 tanks, 4 race).
class MenuController : public Component {
public:
    MenuController();
    static Ref<MenuController> instance;
    static Ref<GameObject> itemToUnlock;
    static int isOpenMap;
    // The tank mode last chosen (0 classic, 1 deathmatch, 2 flag capture):
    // back from a tank match the picker reopens on it.
    static int lastTankMode;

    // Panels: 0 game grid, 1 player count, 2 run maps, 3 tank modes and
    // maps, 4 race modes and maps, 5 tournaments.
    std::vector<Ref<GameObject>> Cam;
    Ref<GameObject> BotsCam;
    Ref<GameObject> RandomCamera, RandomTanksCamera, BigTournamentCamera, VSTournamentCamera;
    int GameNum = 0;
    bool needMap = false;
    bool IsSoccer = false;
    std::string LevelName;
    std::array<Ref<GameObject>, 2> GameModeRaceNo, GameModeRaceYes;
    std::array<Ref<GameObject>, 3> GameModeTankNo, GameModeTankYes;
    std::array<Ref<GameObject>, 3> TankMaps;  // classic, flag capture, deathmatch
    std::vector<Ref<GameObject>> VSButton;
    Ref<GameObject> VSblackButton;
    AudioClip ButtonSound, ButtonBack, LockSound;
    Ref<AudioSource> Source;

    void Awake() override;
    void Start() override;

    // Game grid.
    void SumoGameButton();
    void SoccerGameButton();
    void SeaBattleGameButton();
    void GhostGameButton();
    void BumperGameButton();
    void ColorGameButton();
    void BoxGameButton();
    void NinjaGameButton();
    void ChickenGameButton();
    void BankGameButton();
    void BombGameButton();
    void StickmanRun();
    void TankGameButton();
    void RaceGameButton();

    // Player count and bots.
    void Player1();
    void Player2();
    void Player3();
    void Player4();
    void NeedBotYes();
    void NeedBotNo();

    // Modes.
    void GameMode1Race();
    void GameMode2Race();
    void GameMode1Tank();
    void GameMode2Tank();
    void GameMode3Tank();

    // Tournaments.
    void TournamentButton();
    void TournamentRandom();
    void TournamentTanksRandom();
    void TournamentBigButton();
    void TournamentVSButton();

    // Back buttons.
    void BackToMainMenu();
    void BackToPlayers();
    void BackToTournaments();
    void BackToTournamentsVS();
    // The bots question back to the player count.
    void BackToPlayerCount();
    // A greyed game or map was pressed: say it is on its way.
    void ComingSoon();

    // Run by the host bridge when the unlock video (request 3) was watched.
    void VideoRewarded();

    // Every map button, scene by scene, from the game catalogue: the
    // picker's handler prefix and the map's place in its kind
    // ("TankButton3" loads "TankMap3").
    struct MapButton {
        std::string handler;
        std::string scene;
    };
    static std::vector<MapButton> MapButtons();
    static std::vector<MapButton> MapButtons(SceneKind kind);

private:
    void PlayButtonSound();
    void PlayBackSound();
    void ShowPanel(int index, bool on);
    void GridGame(bool map, const std::string& levelName, int gameNum);
    void AfterPlayerCount(int count);
    void AskBotsFor(int count);
    void AfterBots(int needBot);
    void ShowVsEntries(bool live);
    void LoadGame(const std::string& scene);
    void HighlightRace(int button);
    void HighlightTank(int button, int mapPanel);
    static void Show(const Ref<GameObject>& o, bool on);
};

}  // namespace jv
