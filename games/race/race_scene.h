#pragma once

namespace jv {

// The race scenes "RaceMap1" to "RaceMap6": the track of
// assets/levels/race<N>.txt, four human cars and three bot cars, the seats'
// sticks and lap displays, the contract's panels and the main camera with
// the controller.
void BuildRaceScene(int map);
void BuildRaceMap1();
void BuildRaceMap2();
void BuildRaceMap3();
void BuildRaceMap4();
void BuildRaceMap5();
void BuildRaceMap6();

}  // namespace jv
