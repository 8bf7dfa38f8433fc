#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/world.h"
#include "platform/render/mesh_renderer.h"
#include "platform/shooter/bot.h"
#include "platform/shooter/match.h"
#include "platform/shooter/physics_arena.h"
#include "platform/ui/widgets.h"

namespace jv {

// The battleground match: the kit's simulation of the player against the
// bots, the phone additions (revive offer, video reload, ammunition button)
// and the HUD the player reads. The match steps once a frame while time
// runs, so a time scale of 0 (the revive offer) holds everything.
//
// In a network game the host's manager runs the session's match through its
// NetHost (the remote players' characters move by their inputs, the bots as
// in a single game), and a joined player's manager steps nothing: it sends
// its inputs and shows the host's snapshots on a mirror of the match, its
// own character as predicted, the others a little in the past.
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

    enum class Mode { Single, Host, Client };
    Mode mode = Mode::Single;
    shooter::Match* match = nullptr;  // the own one, the network host's, or a joined player's mirror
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
    void OnDestroy() override;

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
    void ShowEnd(bool win, int rank = 0);
    void SyncViews();
    void AddView(const shooter::Character& c);
    void StepHost();
    void StepClient();
    void MirrorCharacters();
    void UpdateHud();
    double HitClock() const;
    std::unique_ptr<shooter::Match> ownMatch_;
    // The network host's match, kept while this manager may still touch it:
    // the session can close before this scene is torn down.
    std::shared_ptr<shooter::Match> sessionMatch_;
    int localNetworkId_ = 0;  // whose kills are the player's own
    std::size_t killsShown_ = 0;
    Ref<class KillFeedPopup> feed_;
    std::shared_ptr<const MeshData> botMesh_, playerMesh_, fighterMesh_;
    shooter::PlayerInput PlayerInputFromDevices();
    bool jumpQueued_ = false;
    Ref<GameObject> reloadButton_;
    shooter::Arena arena_;
    std::unique_ptr<shooter::PhysicsArena> physicsArena_;
};

}  // namespace jv
