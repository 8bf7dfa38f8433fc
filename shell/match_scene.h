#pragma once

#include <string>

#include "platform/engine/world.h"
#include "platform/ui/widgets.h"
#include "platform/input/input.h"
#include "shell/match_controller.h"

namespace jv {

// Scene-building pieces every match scene shares, named the way the trace,
// the automation script and the tests expect.

// "Main Camera" tagged "MainCamera", with a Camera, a CameraManager and a
// ShowAds (which adds the Service). Also makes sure the persistent options
// and ad singletons exist.
GameObject* BuildMainCamera(float orthographicSize = 5.4f, bool threeD = false);

// A field as big as the 16:9 screen (19.2 x 10.8) loses a unit top and
// bottom on a 19.5:9 phone, which sees 8.86 units of height at the usual
// width. Such scenes show the world smaller (at kWholeFieldScale for a
// whole-screen field, nearer 1 for one that is only a little too tall):
// every shape then sees the whole field, with margins for the HUD.
constexpr float kWholeFieldScale = 0.8f;
void FitWholeField(GameObject& camera, float scale = kWholeFieldScale);

// A "Canvas" root for the scene's widgets.
GameObject* BuildCanvas();

// The contract's panels and banners under the canvas, wired into the
// controller: "GameOverPanel", "GameOverButtons" (with "MainMenuButton" and
// "RestartButton"), "GameOverTie", "TimerAnimation", "WinRed".."WinYellow",
// and "BGMusic" (a looping music source).
// The pause of every match (BuildMatchUi adds it).
void BuildPauseMenu(MatchController& controller, GameObject& canvas);
void BuildMatchUi(MatchController& controller, GameObject& canvas, const std::string& musicClip = "music_party");

// Seat k's one on-screen button ("ButtonRed", ...) in its own corner, bound to
// the operations of `target`. Returned inactive: the controller activates
// human seats' controls.
GameObject* BuildSeatButton(GameObject& canvas, int seat, GameObject& target, const std::string& pressOp,
                            const std::string& releaseOp, const std::string& clickOp = {});
// Seat k's on-screen stick ("JoystickRed", ...) feeding the named axes.
GameObject* BuildSeatStick(GameObject& canvas, int seat, const std::string& horizontalAxis,
                           const std::string& verticalAxis);

// A label widget.
Text* AddLabel(GameObject& parent, const std::string& name, const std::string& text, UIRect rect, int fontSize = 48,
               Color color = {1, 1, 1, 1});
// A seat's number on the HUD (score, laps): white on a plate of the seat's
// colour darkened, so it reads over any field.
Text* AddSeatLabel(GameObject& parent, const std::string& name, const std::string& text, UIRect rect, int fontSize,
                   int seat);
// A button widget bound to an operation of `target`.
Button* AddButton(GameObject& parent, const std::string& name, const std::string& label, UIRect rect,
                  GameObject& target, const std::string& operation, const std::string& argument = {});

// The caption text of a button made by AddButton, or nullptr.
Text* ButtonCaption(Button& b);
// Recolours a button's face and gives its caption the ink that reads on it.
void SetButtonFace(Button& b, Color face);

// A short-lived burst with a bang, for templates of games that blow pieces up.
void BuildExplosion(GameObject& o, float radius, const std::string& clip);

// Seat colour names in Chinese, for banners.
const char* SeatNameChinese(int seat);

}  // namespace jv
