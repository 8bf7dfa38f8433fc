#pragma once

#include "tournament/tournament_chooser.h"

namespace jv {

// The five-match chooser: once the fifth match is picked it writes the
// tournament plan and starts the first match 0.1 s later.
class BigTournament : public TournamentChooser {
public:
    BigTournament();
    void FixedUpdate() override;
    void StartGame();
};

}  // namespace jv
