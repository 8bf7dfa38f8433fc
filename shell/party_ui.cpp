/*
 * Makes the basic widgets of the party scenes: panels, labels, buttons and icons. Labels and
 * buttons are created with their Chinese text and then given an InTextLanguage component holding
 * both versions. Each function attaches its widget to the parent passed in and returns it for
 * further changes.
 */
#include "shell/party_ui.h"

#include "shell/match_scene.h"

namespace jv {

GameObject* AddPanel(GameObject& parent, const std::string& name, UIRect rect, Color color, bool active) {
    GameObject* o = CreateObject(name, &parent);
    auto* p = o->AddComponent<Panel>();
    p->rect = rect;
    p->color = color;
    // Switched off only after it is set up. Callers can go on adding children to a hidden panel.
    if (!active) o->SetActive(false);
    return o;
}

InTextLanguage* Localize(Text& text, const std::string& chinese, const std::string& english) {
    auto* lang = text.gameObject().AddComponent<InTextLanguage>();
    lang->ChinaS = chinese;
    lang->English = english;
    return lang;
}

Text* AddPartyLabel(GameObject& parent, const std::string& name, const std::string& chinese,
                    const std::string& english, UIRect rect, int fontSize, Color color) {
    Text* t = AddLabel(parent, name, chinese, rect, fontSize, color);
    Localize(*t, chinese, english);
    return t;
}

Button* AddPartyButton(GameObject& parent, const std::string& name, const std::string& chinese,
                       const std::string& english, UIRect rect, GameObject& target, const std::string& operation,
                       const std::string& argument) {
    Button* b = AddButton(parent, name, chinese, rect, target, operation, argument);
    // A button without a caption text is returned as it is, with no translations.
    if (Text* caption = ButtonCaption(*b)) Localize(*caption, chinese, english);
    return b;
}

// A negative index means the world has no scene of that name.
bool SceneExists(const std::string& scene) { return World::Current().SceneIndex(scene) >= 0; }

Image* AddIcon(GameObject& parent, const std::string& name, const std::string& icon, UIRect rect, Color color) {
    GameObject* o = CreateObject(name, &parent);
    auto* img = o->AddComponent<Image>();
    // Callers wanting a plain filled shape overwrite this afterwards.
    img->shape = Image::Shape::Icon;
    img->icon = icon;
    img->rect = rect;
    img->color = color;
    return img;
}

}  // namespace jv
