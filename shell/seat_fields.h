#pragma once

// Four fields that a game names one by one, Red to Yellow (IsRedTrue ..
// IsYellowTrue, RedCount .. YellowCount), reached by seat index:
//
//     bool& WinnerMark(int seat) { return SeatField(seat, IsRedTrue, IsBlueTrue, IsGreenTrue, IsYellowTrue); }
//     SeatField(seat, RedCount, BlueCount, GreenCount, YellowCount) -= 1;
//
// The fields keep their own names (scene builders, tests and the trace use
// them); only the seat-to-field step is written here, once.

namespace jv {

template <class T>
T& SeatField(int seat, T& red, T& blue, T& green, T& yellow) {
    T* fields[4] = {&red, &blue, &green, &yellow};
    return *fields[seat & 3];
}

}  // namespace jv
