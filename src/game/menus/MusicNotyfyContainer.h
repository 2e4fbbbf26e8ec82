#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

/// The farewell screen, kept across scene loads: once shown, it closes the application.
class MusicNotyfyContainer final : public Component {
 public:
  /// Shown just before the application closes (optional).
  Ref<GameObject> BannerExit;
  /// Real seconds the farewell stays before the application closes.
  float farewellSeconds = 3.3f;

  /// Starts the farewell again (it also starts whenever the container is shown).
  void ShowContainer();
  /// Opens the music author's page (a setting) in the desktop's browser.
  void OpenUrl();
  /// The page OpenUrl opens, from content/settings/menus.json.
  static std::string MusicAuthorUrl();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);

 private:
  Routine Farewell();
  RoutineHandle farewell_;
};
