/*
 * Turns the ball's contacts into a push on its own body, and its entry into a goal area into a
 * call on the controller, which keeps the score.
 */
#include "games/soccer/ball_script.h"

#include "games/soccer/soccer_game_controller.h"
#include "platform/engine/game_object.h"

namespace jv {

void BallScript::Awake() { rb = GetComponent<Rigidbody2D>(); }

void BallScript::OnCollisionEnter2D(const Collision2D& collision) {
    Rigidbody2D* body = rb.get();
    if (!body || !collision.gameObject || !collision.gameObject->CompareTag("Player") || collision.contacts.empty())
        return;
    // Normalized, so the push has the same strength wherever the contact lies: touched on its
    // left, the ball goes right.
    Vector2 away = (body->position() - collision.contacts[0].point).normalized();
    body->AddForce(away * force);
}

void BallScript::OnTriggerEnter2D(Collider2D& other) {
    SoccerGameController* c = SGC.get();
    if (!c) return;
    // A goal area is named for the team that defends it.
    if (other.CompareTag("RedTeam")) c->BlueGoal();
    else if (other.CompareTag("BlueTeam")) c->RedGoal();
}

}  // namespace jv
