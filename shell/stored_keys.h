#pragma once

// Every stored key of the party shell in one place, so no two features share
// a key by accident. Hand-off keys carry a match's set-up between scenes;
// the rest persist between launches.
namespace jv::keys {

inline constexpr const char* kPlayerNumers = "PlayerNumers";
inline constexpr const char* kNeedBot = "NeedBot";
inline constexpr const char* kGameMode = "GameMode";
inline constexpr const char* kIsCups = "IsCups";
inline constexpr const char* kIsBigTournament = "IsBigTournament";
inline constexpr const char* kTournamentLevelCount = "TournamentLevelCount";
inline constexpr const char* kLevelName[] = {"", "", "Level2name", "Level3name", "Level4name", "Level5name"};

inline constexpr const char* kAudioCheck = "AudioCheck";
inline constexpr const char* kVibrationCheck = "VibrationCheck";
inline constexpr const char* kLanguage = "Language";
inline constexpr const char* kVideoAppear = "videoAppear";
inline constexpr const char* kUiTypeAppear = "uiTpyeAppear";
inline constexpr const char* kCommentAppear = "commentAppear";
inline constexpr const char* kRateCount = "RateCount";
inline constexpr const char* kRandomCount = "RandomCount";
inline constexpr const char* kStartMoreGame = "StartMoreGame";

// Game buttons that a rewarded video unlocks: the stored string under the
// button's name equal to that name means unlocked.
inline constexpr const char* kUnlockKeys[] = {"BombGame", "Tanks",       "RunAnte", "RacingCar", "FootBall",
                                              "SeaBattle", "TanBall",    "Colors",  "NinjaGame", "ChickenGame",
                                              "Mora",      "PushBady",   "BankGame"};

}  // namespace jv::keys
