#include "game/menus/MusicNotyfyContainer.h"

#include <SDL.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Reflector.h"
#include "engine/core/TypeRegistry.h"
#include "game/menus/ContainerSlot.h"
#include "game/menus/GameMenu.h"

HOLESHOT_COMPONENT(MusicNotyfyContainer);

namespace {
/// A page shipped with the game, used when the settings do not name another.
constexpr const char* kDefaultPage = "credits/music.html";

bool IsWebAddress(const std::string& url) {
  return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0 || url.rfind("file://", 0) == 0;
}
}  // namespace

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
  const std::filesystem::path file = content / "settings" / "menus.json";
  std::string url = kDefaultPage;
  std::ifstream in(file);
  if (in) {
    nlohmann::json settings = nlohmann::json::parse(in, nullptr, false);
    if (settings.is_object() && settings.contains("musicAuthorUrl") && settings["musicAuthorUrl"].is_string())
      url = settings["musicAuthorUrl"].get<std::string>();
    else
      Log::Error(file.string() + ": /musicAuthorUrl: expected a text; using " + url);
  }
  if (IsWebAddress(url)) return url;
  return "file://" + std::filesystem::absolute(content / url).lexically_normal().string();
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
