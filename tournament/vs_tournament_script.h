#pragma once

#include "tournament/tournament_chooser.h"

namespace jv {

// The two-team chooser: four players pick three two-team matches; once the
// third is picked it writes the plan and starts the first match 0.1 s later.
class VsTournamentScript : public TournamentChooser {
public:
    VsTournamentScript();
    void FixedUpdate() override;
    void StartGame();
};

}  // namespace jv
