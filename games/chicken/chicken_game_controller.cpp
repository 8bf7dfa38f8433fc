#include "games/chicken/chicken_game_controller.h"

namespace jv {

void ChickenGameController::Update() {
    BankgameController::Update();
    // Exactly 20: the pens raise the count one chicken at a time.
    if (ChickenCount == kChickensToEnd && !IsGameOver) {
        time = 0;
        const std::string zero = ClockText(0, clockRounding);
        for (auto& label : TimerText)
            if (Text* t = label.get()) t->SetText(zero);
        IGameOver();
    }
}

}  // namespace jv
