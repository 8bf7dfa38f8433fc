/*
 * Start waits 3.5 s, then LoadMenu runs under its registered name.
 */
#include "shell/intro.h"

namespace jv {

Intro::Intro() { Operation("LoadMenu", &Intro::LoadMenu); }

void Intro::Start() { Invoke("LoadMenu", 3.5f); }

void Intro::LoadMenu() { SceneManager::LoadScene("menu"); }

}  // namespace jv
