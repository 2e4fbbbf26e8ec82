/*
 * Compares the level list held by each menu's template with the list the build gives, and adds one
 * warning for each menu that differs. Run first collects the templates a LevelListFromBuild will
 * fill, since their present text is replaced in Awake, and passes over them. The other lists are
 * cleaned line by line before the comparison, so stray spaces cause no warning.
 */
#include "game/menus/LevelListCheck.h"

#include <algorithm>

#include "engine/core/BuildList.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "game/menus/GameMenu.h"
#include "game/menus/LevelListFromBuild.h"

HOLESHOT_CONTENT_RULE(&LevelListCheck::Run);

namespace {
// The carriage return is dropped at the end only, where a file with Windows line ends leaves it.
std::string Trimmed(std::string line) {
  while (!line.empty() && (line.back() == ' ' || line.back() == '\r' || line.back() == '\t')) line.pop_back();
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.erase(line.begin());
  return line;
}

std::string OneLine(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '\n' ? std::string(", ") : std::string(1, c);
  return out;
}
}  // namespace

void LevelListCheck::Run(const ContentRules::Subject& subject, std::vector<std::string>& warnings) {
  // The level list matters where the menu is played: the scenes of the build list.
  if (subject.scene.buildIndex < 0) return;
  const std::string expected = LevelListFromBuild::ListOf(subject.buildList, 1);
  // Only fillers starting at level 1 count, because any other start would write a list that
  // differs from the expected one.
  std::vector<const Text*> filled;
  for (const auto& root : subject.scene.roots())
    for (LevelListFromBuild* filler : root->GetComponentsInChildren<LevelListFromBuild>())
      if (filler->levelList && filler->firstLevel == 1) filled.push_back(filler->levelList.get());
  for (const auto& root : subject.scene.roots())
    for (GameMenu* menu : root->GetComponentsInChildren<GameMenu>()) {
      Text* list = menu->LevelListTemplate.get();
      if (!list || std::find(filled.begin(), filled.end(), list) != filled.end()) continue;
      std::string given;
      // The added line feed ends the last line too, so the loop below needs no special case for
      // it.
      std::string rest = list->text + "\n";
      for (std::size_t at = rest.find('\n'); at != std::string::npos; at = rest.find('\n')) {
        // Blank lines at the start vanish, since nothing has been gathered yet. Blank lines in the
        // middle are kept and count as a difference.
        given += (given.empty() ? "" : "\n") + Trimmed(rest.substr(0, at));
        rest.erase(0, at + 1);
      }
      while (!given.empty() && given.back() == '\n') given.pop_back();
      if (given != expected)
        warnings.push_back(subject.file + ": menu \"" + menu->gameObject().name() +
                           "\": its level list (LevelListTemplate) reads \"" + OneLine(given) +
                           "\" but the levels of the build list are \"" + OneLine(expected) +
                           "\": a level missing from it has no button; give the template a LevelListFromBuild");
    }
}
