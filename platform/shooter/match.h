#pragma once

// A last-one-standing match as a pure simulation: characters stepped from
// per-player inputs at a fixed tick, hitscan weapons, pickups, player
// records, kill messages, the alive count and final ranks. Nothing here
// knows about windows, objects or the network, so a host can run the same
// code for remote players that a single game runs for the local one.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/random.h"
#include "platform/shooter/arena.h"

namespace jv::shooter {

// What one player does in one tick. Look angles are absolute, in degrees:
// yaw about +y (0 looks along +z), pitch positive looking down.
struct PlayerInput {
    std::uint32_t sequence = 0;
    float moveX = 0, moveZ = 0;  // stick: right and forward, -1..1
    float yaw = 0, pitch = 0;
    bool fire = false, reload = false, jump = false, crouch = false;
};

struct Weapon {
    std::string name = "步枪";
    int magazine = 30, magazineSize = 30;
    int carried = 90;  // ammunition carried besides the magazine
    float damage = 10;
    float interval = 0.15f;  // seconds between shots
    float reloadTime = 2.0f;
    float range = 100;
    float cooldown = 0, reloading = 0;
};

struct PlayerRecord {
    int id = 0;
    int score = 0;  // kills
    std::string team;
    int deadCount = 0;
    std::string name;
};

struct KillMessage {
    int killerId = -1;  // network id of the killer; -1 for a bot
    std::string victimName;
    int killerScore = 0;
};

struct Character {
    int id = 0;          // index in the match
    int networkId = -1;  // -1 for a bot
    std::string name;
    Vector3 feet;
    Vector3 velocity;
    float yaw = 0, pitch = 0;
    float health = 100, maxHealth = 100;
    bool alive = true;
    bool dying = false;  // killed, death held back by the game (a revive offer)
    bool grounded = true, crouched = false;
    bool hasFirstPersonItem = true;
    Weapon weapon;
    PlayerRecord record;
    int lastHitBy = -1;  // character id of the last one to hit it
    int rank = 0;        // final rank once out (or 1 for the winner)
    float hitMarkTime = -10;  // when it last took a hit (the hit mark flashes)
    bool fired = false;       // fired this tick
    PlayerInput input;

    static constexpr float kRadius = 0.4f;
    float height() const { return crouched ? 1.2f : 1.8f; }
    Vector3 eye() const { return feet + Vector3{0, height() - 0.15f, 0}; }
    Vector3 Forward() const;
};

// One tick of a character's own movement from its input: look, crouch,
// walk, jump and fall against the arena. The match steps every character
// with it, and a network client replays its own unacknowledged inputs with
// the very same step, so host and client agree.
void MoveCharacter(Character& c, const ArenaQueries& queries);

struct Pickup {
    enum class Kind { Ammo, Health } kind = Kind::Ammo;
    std::string name;
    Vector3 position;
    bool taken = false;
    float respawnAt = 0;
};

// Something a character heard: a shot at a place, for the bots.
struct Noise {
    Vector3 position;
    int source = -1;
    double time = 0;
};

class Match {
public:
    static constexpr float kTick = 1.0f / 60.0f;

    explicit Match(Arena arena, std::uint64_t seed = 1);
    Match(const Match&) = delete;  // the queries may point at its own arena
    Match& operator=(const Match&) = delete;
    // Puts the match's collision queries on another world (the physics
    // layer's colliders of the same arena); the arena's own boxes otherwise.
    void UseQueries(const ArenaQueries* queries) { queries_ = queries ? queries : &arena_; }
    const ArenaQueries& queries() const { return *queries_; }

    // Adds a character at the next spawn; returns its id.
    int AddCharacter(const std::string& name, int networkId, float health);
    void SetInput(int id, const PlayerInput& in) { characters_[static_cast<size_t>(id)].input = in; }
    void Step();  // one tick of kTick seconds

    // The game may hold a death back (true): the character stays down
    // without a kill message until ResolveDeath or Revive.
    std::function<bool(Character&)> holdDeath;
    std::function<void(const KillMessage&)> onKill;         // every kill, to every player
    std::function<void(const Character&)> onEliminated;     // after the kill message
    std::function<void(const Character&, const Pickup&)> onPickup;
    void ResolveDeath(int id);
    void Revive(int id, float health);

    // The first hit along a ray: boxes and characters (ignoring `ignore`).
    bool RayCast(Vector3 origin, Vector3 dir, float maxDistance, RayHit& hit, int ignore = -1) const;
    bool LineOfSight(Vector3 a, Vector3 b) const;

    int AliveCount() const;
    bool over() const { return over_; }
    double time() const { return tick_ * static_cast<double>(kTick); }
    std::int64_t tick() const { return tick_; }
    int startCount() const { return startCount_; }
    std::vector<Character>& characters() { return characters_; }
    const std::vector<Character>& characters() const { return characters_; }
    Character& character(int id) { return characters_[static_cast<size_t>(id)]; }
    std::vector<PlayerRecord> Records() const;
    // The kill badge list: killer names with their scores, newest last.
    const std::vector<std::string>& killBadges() const { return badges_; }
    std::vector<std::string>& killBadges() { return badges_; }
    const std::vector<Pickup>& pickups() const { return pickups_; }
    // A joined player's mirror of the host's match takes the host's word for
    // which pickups are there; out-of-range spots are ignored.
    void SetPickupTaken(std::size_t spot, bool taken) {
        if (spot < pickups_.size()) pickups_[spot].taken = taken;
    }
    const std::vector<Noise>& noises() const { return noises_; }
    const Arena& arena() const { return arena_; }
    RandomGenerator& random() { return random_; }

private:
    void Move(Character& c);
    void Shoot(Character& c);
    void Damage(Character& victim, int shooter, float amount);
    void Die(Character& c);
    void TakePickups(Character& c);
    void CheckOver();

    Arena arena_;
    const ArenaQueries* queries_ = &arena_;
    RandomGenerator random_;
    std::vector<Character> characters_;
    std::vector<Pickup> pickups_;
    std::vector<Noise> noises_;
    std::vector<std::string> badges_;
    std::int64_t tick_ = 0;
    int startCount_ = 0;
    bool over_ = false;
    bool started_ = false;
};

}  // namespace jv::shooter
