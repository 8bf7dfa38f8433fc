#pragma once

#include <string>

#include "platform/engine/world.h"
#include "platform/ui/widgets.h"
#include "shell/in_text_language.h"

namespace jv {

// Widgets of the party scenes, in 1920x1080 reference coordinates. Every
// player-facing text goes through these so it carries its translations.

// A panel widget; built hidden when `active` is false.
GameObject* AddPanel(GameObject& parent, const std::string& name, UIRect rect, Color color, bool active = true);

// Gives a text its translations (the simplified-Chinese one and an English one).
InTextLanguage* Localize(Text& text, const std::string& chinese, const std::string& english);

// A label showing `chinese`, translatable.
Text* AddPartyLabel(GameObject& parent, const std::string& name, const std::string& chinese,
                    const std::string& english, UIRect rect, int fontSize = 48, Color color = {1, 1, 1, 1});

// A button bound to an operation of `target`, its caption a translatable
// child text named after the button ("SumoGameButtonText").
Button* AddPartyButton(GameObject& parent, const std::string& name, const std::string& chinese,
                       const std::string& english, UIRect rect, GameObject& target, const std::string& operation,
                       const std::string& argument = {});

// Whether `scene` is part of this build. Buttons of games still missing
// are built greyed out, so no press can leave the player on a blank panel
// or a scoreboard with nowhere to go.
bool SceneExists(const std::string& scene);

// A picture drawn in code.
Image* AddIcon(GameObject& parent, const std::string& name, const std::string& icon, UIRect rect,
               Color color = {1, 1, 1, 1});

}  // namespace jv
