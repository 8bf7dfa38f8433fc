#pragma once

// Every stored key of the party shell and the host bridge in one place, with
// what it holds and what an absent key reads as, so no two features share a
// key by accident. Hand-off keys carry a match's set-up and results between
// scenes; the others persist between launches. Readers and writers name a
// key only through this table:
//
//     PlayerPrefs::SetInt(keys::kRateCount, 3);
//     PlayerPrefs::GetInt(keys::kUiTypeAppear, keys::kUiTypeAppear.defaultInt);

#include <string>

#include "platform/store/stored_value.h"

namespace jv::keys {

enum class Lifetime { HandOff, Persistent };

struct Key {
    const char* name;
    StoredType type;
    Lifetime life;
    int defaultInt = 0;             // an int key's value when absent
    const char* defaultText = "";   // a string key's value when absent

    constexpr operator const char*() const { return name; }
    operator std::string() const { return name; }
};

constexpr Key HandOffInt(const char* name) { return {name, StoredType::Int, Lifetime::HandOff}; }
constexpr Key HandOffText(const char* name) { return {name, StoredType::String, Lifetime::HandOff}; }
constexpr Key Stored(const char* name, StoredType type, int defaultInt = 0) {
    return {name, type, Lifetime::Persistent, defaultInt};
}

// --- hand-off keys: the party menu, the matches and the scoreboards ---
inline constexpr Key kPlayerNumers = HandOffInt("PlayerNumers");
inline constexpr Key kNeedBot = HandOffInt("NeedBot");
inline constexpr Key kGameMode = HandOffInt("GameMode");
inline constexpr Key kIsCups = HandOffInt("IsCups");
inline constexpr Key kIsBigTournament = HandOffInt("IsBigTournament");
inline constexpr Key kTournamentLevelCount = HandOffInt("TournamentLevelCount");
// Scene names of the 2nd to 5th match, by match number (0 and 1 unused).
inline constexpr Key kLevelName[] = {HandOffText(""),           HandOffText(""),
                                     HandOffText("Level2name"), HandOffText("Level3name"),
                                     HandOffText("Level4name"), HandOffText("Level5name")};
// Per seat (Red, Blue, Green, Yellow): the place points of the match just
// ended, and the tournament's running totals. The two-team games use the
// Red and Blue ones for the teams.
inline constexpr Key kNewCount[] = {HandOffInt("RedNewCount"), HandOffInt("BlueNewCount"),
                                    HandOffInt("GreenNewCount"), HandOffInt("YellowNewCount")};
inline constexpr Key kPlayerCount[] = {HandOffInt("RedPlayerCount"), HandOffInt("BluePlayerCount"),
                                       HandOffInt("GreenPlayerCount"), HandOffInt("YellowPlayerCount")};

// --- persistent keys ---
inline constexpr Key kAudioCheck = Stored("AudioCheck", StoredType::Int);          // 1 sound off
inline constexpr Key kVibrationCheck = Stored("VibrationCheck", StoredType::Int);  // 1 vibration off
inline constexpr Key kLanguage = Stored("Language", StoredType::String);           // language code
// The host's flags, through GlobalValue only.
inline constexpr Key kVideoAppear = Stored("videoAppear", StoredType::Int, 0);      // 1 videos offered
inline constexpr Key kUiTypeAppear = Stored("uiTpyeAppear", StoredType::Int, 1);    // 1 more-games buttons
inline constexpr Key kCommentAppear = Stored("commentAppear", StoredType::Int, 0);
inline constexpr Key kRateCount = Stored("RateCount", StoredType::Int);      // rate prompt stage
inline constexpr Key kRandomCount = Stored("RandomCount", StoredType::Int);  // 1 first prompt shown
inline constexpr Key kStartMoreGame = Stored("StartMoreGame", StoredType::Int);  // 1 second more-games button
// The battleground's network play: the lobby server as "host:port" (empty:
// no lobby, the online buttons say so) and the local network's discovery port.
inline constexpr Key kLobbyAddress = Stored("LobbyAddress", StoredType::String);
inline constexpr Key kLanPort = Stored("LanPort", StoredType::Int, 47777);
// Game buttons that a rewarded video unlocks: the stored string under the
// button's object name equal to that name means unlocked; absent: locked.
inline constexpr Key kUnlockKeys[] = {
    Stored("BombGame", StoredType::String),  Stored("Tanks", StoredType::String),
    Stored("RunAnte", StoredType::String),   Stored("RacingCar", StoredType::String),
    Stored("FootBall", StoredType::String),  Stored("SeaBattle", StoredType::String),
    Stored("TanBall", StoredType::String),   Stored("Colors", StoredType::String),
    Stored("NinjaGame", StoredType::String), Stored("ChickenGame", StoredType::String),
    Stored("Mora", StoredType::String),      Stored("PushBady", StoredType::String),
    Stored("BankGame", StoredType::String)};

// The single keys above, for the checks that no two share a name (the
// arrays are walked beside it).
inline constexpr Key kSingles[] = {kPlayerNumers, kNeedBot,     kGameMode,      kIsCups,     kIsBigTournament,
                                   kTournamentLevelCount, kAudioCheck, kVibrationCheck, kLanguage,
                                   kVideoAppear,  kUiTypeAppear, kCommentAppear, kRateCount, kRandomCount,
                                   kStartMoreGame, kLobbyAddress, kLanPort};

}  // namespace jv::keys
