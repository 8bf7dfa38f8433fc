#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/world.h"
#include "platform/shooter/bot.h"
#include "platform/shooter/match.h"
#include "platform/shooter/physics_arena.h"
#include "platform/ui/widgets.h"

namespace jv {

// The battleground match: the kit's simulation of the player against the
// bots, the phone additions (revive offer, video reload, ammunition button)
// and the HUD the player reads. The match steps once a frame while time
// runs, so a time scale of 0 (the revive offer) holds everything.
class BattleManager : public Component {
public:
    BattleManager();
    static Ref<BattleManager> instance;

    // HUD and scene objects, set by the scene builder.
    Ref<GameObject> RecoveryPanel, WaitingPanel, HealthBar, Hud;
    Ref<Text> AliveText, HealthText, AmmoText, InfoText;
    Ref<GameObject> InteractionPrompt;  // "交互式" while a pickup is at hand
    Ref<Text> PlayerName, KillCount, Rank, Rank2;  // the end-of-match screen
    Ref<GameObject> EndScreen;
    Ref<GameObject> ViewRoot;  // parent of the characters' drawn bodies
    std::vector<Ref<GameObject>> PickupViews;  // one per pickup spot, in the arena's order

    std::unique_ptr<shooter::Match> match;
    std::unique_ptr<shooter::BotDriver> bots;
    int localId = 0;
    std::vector<bool> reviveFlag;  // per character: a revive may still be offered
    std::vector<Ref<GameObject>> views;
    bool primaryTrigger = false;  // pressed by aim fire or the fire button
    float lookYaw = 0, lookPitch = 0;
    bool crouchOn = false;
    bool ended = false;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Buttons and rewards.
    void VideoRecoveryHp();
    void CloseRecoveryHp();
    void RecoveryHp();
    void PlayerIsEnbled();
    void AddAmmo();
    void ReloadPressed();
    void JumpPressed();
    void CrouchPressed();
    void QuitGame();
    void OpenPanel(const std::string& name);

    class KillFeedPopup* KillFeed() const;
    shooter::Character* Local() { return match ? &match->character(localId) : nullptr; }
    GameObject* ViewOf(int characterId) const;
    int CharacterOfView(const GameObject* o) const;

private:
    void OnKill(const shooter::KillMessage& k);
    void OnEliminated(const shooter::Character& c);
    void ShowEnd(bool win);
    void SyncViews();
    shooter::PlayerInput PlayerInputFromDevices();
    bool jumpQueued_ = false;
    Ref<GameObject> reloadButton_;
    shooter::Arena arena_;
    std::unique_ptr<shooter::PhysicsArena> physicsArena_;
};

}  // namespace jv
