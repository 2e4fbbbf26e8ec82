/*
 * Selects which of two static tables supplies the code-written texts and fills placeholders in
 * their patterns. Waking fills the tables, and the pointer is set a frame later from
 * LanguageSelector's number.
 */
#include "game/localisation/Localisation.h"

#include "engine/core/RunStatics.h"
#include "engine/core/TypeRegistry.h"
#include "game/localisation/LanguageSelector.h"

HOLESHOT_COMPONENT(Localisation);
HOLESHOT_RUN_STATICS(Localisation);

// The tables are assigned in place, so pointers to them stay valid. The English one holds Russian
// texts again until the next Awake runs Initalize.
void Localisation::ResetForNewRun() {
  LocTextsRu = CLocTexts();
  LocTextsEn = CLocTextsEn();
  LocPointer = &LocTextsRu;
}

void Localisation::Awake() {
  LocTextsRu.Initalize();
  LocTextsEn.Initalize();
  StartRoutine(PickTableNextFrame());
}

Routine Localisation::PickTableNextFrame() {
  co_await NextFrame();
  // With -1, neither line applies and the pointer keeps the table it had.
  if (LanguageSelector::selectedLanguageNum == 1) LocPointer = &LocTextsEn;
  if (LanguageSelector::selectedLanguageNum == 0) LocPointer = &LocTextsRu;
}

void Localisation::Describe(ClassBuilder& t) {
  t.StaticProperty<CLocTexts>(
       "Instance", [] { return Instance(); }, [](const CLocTexts&) {})
      .Static("LocTextsRu", &LocTextsRu)
      .Static("LocTextsEn", static_cast<CLocTexts*>(&LocTextsEn))
      .StaticProperty<std::string>(
          "LocPointer", [] { return std::string(LocPointer == &LocTextsEn ? "LocTextsEn" : "LocTextsRu"); },
          [](const std::string& name) {
            // An unknown name leaves the pointer unchanged.
            if (name == "LocTextsEn") LocPointer = &LocTextsEn;
            if (name == "LocTextsRu") LocPointer = &LocTextsRu;
          })
      .Summary("The current table of code-written texts (Instance); LocPointer names it.");
}

std::string Localisation::Format(const std::string& pattern, const std::vector<std::string>& args) {
  std::string out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    std::size_t close = pattern[i] == '{' ? pattern.find('}', i) : std::string::npos;
    if (close != std::string::npos && close > i + 1) {
      const std::string index = pattern.substr(i + 1, close - i - 1);
      // Digits only, at most three of them, so std::stoul can neither throw nor overflow.
      if (index.find_first_not_of("0123456789") == std::string::npos && index.size() < 4) {
        std::size_t k = std::stoul(index);
        // An index without an argument stays visible: "{0} {1}" with the single argument "5" gives
        // "5 {1}".
        if (k < args.size()) {
          out += args[k];
          // The loop's increment then steps past the closing brace. Inserted text is not scanned
          // again, so braces inside an argument are kept.
          i = close;
          continue;
        }
      }
    }
    out += pattern[i];
  }
  return out;
}
