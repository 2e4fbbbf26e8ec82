/*
 * Gathers the end of a run into one ordered JSON line, from the installed probe, the loaded scenes
 * and the state hash.
 */
#include "engine/app/RunOutcome.h"

#include "engine/app/PlayProbe.h"
#include "engine/app/ReplayNumbers.h"
#include "engine/app/StateHash.h"
#include "engine/core/Engine.h"

nlohmann::ordered_json RunOutcome::Of(Engine& engine, int frames) {
  PlayProbe::Outcome o;
  // Without a probe the default Outcome is reported, and with no scene loaded the name is an empty
  // text.
  if (PlayProbe* probe = PlayProbe::installed()) o = probe->Read();
  auto scenes = engine.loadedScenes();
  nlohmann::ordered_json line = {{"scene", scenes.empty() ? "" : scenes.front()->name},
                                 {"result", o.result},
                                 {"how", o.how},
                                 {"score", o.score},
                                 {"timeLeft", ReplayNumbers::Compact(o.timeLeft)},
                                 {"frames", frames},
                                 {"hash", StateHash::Of(engine)}};
  return line;
}
