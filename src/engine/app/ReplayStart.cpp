/*
 * Reads the starting conditions of a run into a replay header and sets them again for playback.
 * Apply changes the environment, the random generator and the current store of the whole process,
 * so it has to run before the game uses them.
 */
#include "engine/app/ReplayStart.h"

#include <cstdlib>

#include "engine/app/ContentHash.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/store/KeyValueStore.h"

Replay ReplayStart::Capture(const AppOptions& options) {
  Replay r;
  r.game = GameVersion();
  r.content = ContentHash::Of(options.contentDir);
  r.seed = options.seedGiven ? options.seed : Replay::kDefaultSeed;
  r.language = Locale();
  r.width = Screen::width;
  r.height = Screen::height;
  r.store = KeyValueStore::Current().Values();
  return r;
}

void ReplayStart::Apply(const Replay& replay) {
  // The locale decides the language only where the game reads it; one variable above the others
  // says it for the whole run.
  if (replay.language.empty()) {
    // All three go, since Locale takes the first that is set and not empty.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(variable);
  } else {
    setenv("LC_ALL", replay.language.c_str(), 1);
  }
  Random::InitState(replay.seed);
  KeyValueStore::Current().UseValues(replay.store);
}

std::string ReplayStart::Locale() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* value = std::getenv(variable); value && *value) return value;
  return "";
}

std::string ReplayStart::GameVersion() { return HOLESHOT_VERSION; }
