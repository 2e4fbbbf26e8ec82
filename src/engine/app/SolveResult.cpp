/*
 * Carries a solver result through JSON text and back, the form in which SolverCommand::SolveLevel
 * gets it out of its forked process; a field has to appear in both functions under the same key,
 * or it comes back as its default.
 */
#include "engine/app/SolveResult.h"

nlohmann::json SolveResult::ToJson() const {
  nlohmann::json shotList = nlohmann::json::array();
  for (const Shot& s : shots) shotList.push_back(s.ToJson());
  return {{"level", level},
          {"scene", scene},
          {"solved", solved},
          {"shots", shotList},
          {"score", score},
          {"timeLeft", timeLeft},
          {"firstShots", firstShots},
          {"firstScoring", firstScoring},
          {"firstWinning", firstWinning},
          {"simulated", simulated},
          {"seconds", seconds},
          {"hints", hints},
          {"note", note},
          {"replay", replay}};
}

// A missing key gives the field's default, but a key holding the wrong type throws, and so does a
// j that is no object, which SolveLevel rules out first.
SolveResult SolveResult::FromJson(const nlohmann::json& j) {
  SolveResult r;
  r.level = j.value("level", "");
  r.scene = j.value("scene", "");
  r.solved = j.value("solved", false);
  for (const auto& s : j.value("shots", nlohmann::json::array())) r.shots.push_back(Shot::FromJson(s));
  r.score = j.value("score", 0);
  r.timeLeft = j.value("timeLeft", 0.f);
  r.firstShots = j.value("firstShots", 0);
  r.firstScoring = j.value("firstScoring", 0);
  r.firstWinning = j.value("firstWinning", 0);
  r.simulated = j.value("simulated", 0);
  r.seconds = j.value("seconds", 0.0);
  r.hints = j.value("hints", std::vector<std::string>{});
  r.note = j.value("note", "");
  r.replay = j.value("replay", "");
  return r;
}
