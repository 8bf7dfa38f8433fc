#pragma once

#include <array>
#include <string>

#include "platform/engine/animation.h"
#include "shell/match_controller.h"

namespace jv {

// Capture the flag: two teams of tanks (tags "PlayerRed" and "PlayerBlue"),
// a flag on each base. Bringing the enemy flag home scores, and the first
// goal ends the match on the two-team end. A hit tank drops the flag it
// carried (it goes home) and comes back through its base door 8 s later.
// With bots the sides are three against three, so the controller seats up
// to six tanks by its own tables instead of the four-seat rule.
class FlagGameController : public MatchController {
public:
    FlagGameController();

    static constexpr int kDoors = 6;
    static constexpr float kOutSeconds = 8;  // behind the door before coming back

    int RedGoals = 0, BlueGoals = 0;
    std::array<Ref<GameObject>, 2> Flag;  // red (0), blue (1), at their bases
    std::array<Ref<Animation>, kDoors> Anim;              // the base doors
    std::array<Ref<GameObject>, kDoors> SpawnTransform;   // behind each door
    std::array<Ref<GameObject>, kDoors> LightAnimation;   // on while a tank waits behind its door
    bool IsActive1 = false, IsActive2 = false, IsActive3 = false, IsActive4 = false, IsActive5 = false,
         IsActive6 = false;

    // Door of a tank by its object name, or -1.
    static int DoorOfName(const std::string& name);
    // The seating tables: whether human tank k / bot tank k plays, which
    // doors open at the start, and the team tag ("PlayerRed"/"PlayerBlue")
    // of entry k of ActivePlayers (empty past the last entry).
    static bool HumanPlays(int players, int needBot, int k);
    static bool BotPlays(int players, int needBot, int k);
    static bool DoorOpens(int players, int needBot, int door);
    static std::string TeamTag(int players, int needBot, int entry);
    // The door entry `entry` of ActivePlayers comes back through, from the
    // tank's name; -1 when a tank of that name is not brought back there.
    static int RespawnDoor(int entry, const std::string& name);

    void Start() override;
    void Update() override;

    void ActiveRedFlag() { ShowFlag(0); }
    void ActiveBlueFlag() { ShowFlag(1); }
    void AddRedGoal();
    void AddBlueGoal();

protected:
    void SetMoving(GameObject& piece, bool on) override;
    bool EndsByElimination() const override { return false; }
    void OnStartGame() override;
    // Red scores with four tanks in play or more, blue with three or more;
    // equal goals show nothing.
    MatchResult DecideResult() override { return TwoTeamEnd(RedGoals, BlueGoals, false); }

private:
    bool& IsActive(int entry) {
        bool* flags[kDoors] = {&IsActive1, &IsActive2, &IsActive3, &IsActive4, &IsActive5, &IsActive6};
        return *flags[entry];
    }
    void ShowFlag(int k);
    bool Out(int entry);
    void CheckRespawn(int entry);
    void Active(int entry);
};

}  // namespace jv
