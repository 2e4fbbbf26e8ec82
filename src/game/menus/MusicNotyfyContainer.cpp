#include "game/menus/MusicNotyfyContainer.h"

#include <SDL.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Reflector.h"
#include "engine/core/TypeRegistry.h"
#include "game/menus/ContainerSlot.h"
#include "game/menus/GameMenu.h"
#include "game/menus/MenusSettings.h"

HOLESHOT_COMPONENT(MusicNotyfyContainer);

void MusicNotyfyContainer::Awake() {
  Ref<GameObject>& slot = GameMenu::musicNotyfyContainerObj;
  ContainerSlot::Claim(slot, gameObject(), gameObject());
  // Hidden at once, so the farewell started by its first enabling stops before it closes anything.
  gameObject().SetActive(false);
}

void MusicNotyfyContainer::OnEnable() { ShowContainer(); }

void MusicNotyfyContainer::OnDisable() { StopRoutine(farewell_); }

void MusicNotyfyContainer::ShowContainer() {
  if (!gameObject().activeInHierarchy()) return;
  StopRoutine(farewell_);
  farewell_ = StartRoutine(Farewell());
}

Routine MusicNotyfyContainer::Farewell() {
  co_await RealSeconds(farewellSeconds);
  if (BannerExit) BannerExit->SetActive(true);
  co_await NextFrame();
  Log::Info("Farewell: closing the application");
  Engine::Get().Quit();
  Object::Destroy(&gameObject());
}

std::string MusicNotyfyContainer::MusicAuthorUrl() {
  const std::filesystem::path content = Engine::Get().contentDir();
  std::vector<std::string> errors;
  // Only a web address or a page of the game's own credits is ever opened.
  const std::string url = MenusSettings::Load(content / "settings" / "menus.json", errors).musicAuthorUrl;
  for (auto& e : errors) Log::Error(e);
  if (MenusSettings::IsWebAddress(url)) return url;
  std::error_code ec;
  std::filesystem::path page = std::filesystem::absolute(content / url, ec).lexically_normal();
  return "file://" + page.string();
}

void MusicNotyfyContainer::OpenUrl() {
  const std::string url = MusicAuthorUrl();
  // The desktop's own opener gets the address as one argument: nothing here goes through a shell.
  if (SDL_OpenURL(url.c_str()) != 0) Log::Warning("Could not open " + url + ": " + SDL_GetError());
}

void MusicNotyfyContainer::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("BannerExit", BannerExit);
  r.Field("farewellSeconds", farewellSeconds);
}

void MusicNotyfyContainer::Describe(ClassBuilder& t) {
  t.Method("ShowContainer", &MusicNotyfyContainer::ShowContainer)
      .Method("OpenUrl", &MusicNotyfyContainer::OpenUrl)
      .Summary("The farewell screen, kept across scene loads; shown, it closes the application.");
}
