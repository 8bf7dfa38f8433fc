#pragma once

namespace jv {

// The scene "BankGame": a plaza cut by a two-lane road, the four seats'
// vaults, money boxes on spawn points, carriers and their bots.
void BuildBankScene();

}  // namespace jv
