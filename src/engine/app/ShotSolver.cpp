/*
 * Searches for a sequence of shots that wins the loaded level, by a beam search that goes one shot
 * deeper per round. Solve tries the grid of shots from every node of the beam, refines around the
 * promising ones, and keeps the best distinct states as the next beam. Trials are played in forked
 * copies, so the solver's own engine stays at the starting state and results come back only as
 * text. A node is therefore just its list of shots, played again whenever its state is needed. A
 * win counts only after RecordWin has played it once more and got its replay.
 */
#include "engine/app/ShotSolver.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

#include "engine/app/PlayProbe.h"
#include "engine/app/ReplayRecorder.h"
#include "engine/app/RunOutcome.h"
#include "engine/app/ShotDriver.h"
#include "engine/app/StateHash.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"

namespace {
// The weakest pull that the grid and the refinements use.
constexpr float kMinPull = 0.1f;

PlayProbe::Outcome ReadSolverOutcome() {
  PlayProbe* probe = PlayProbe::installed();
  return probe ? probe->Read() : PlayProbe::Outcome{};
}
int SolverFrames(float seconds) { return static_cast<int>(std::lround(seconds / ShotDriver::kFrameTime)); }

/// Better first: a win, then the higher score, then a shot that changed the level, then more
/// time left.
bool Better(const ShotResult& a, const ShotResult& b) {
  // Equal results give false both ways, as a sort's ordering needs, so stable_sort leaves ties in
  // the order they were tried.
  if (a.won != b.won) return a.won;
  if (a.score != b.score) return a.score > b.score;
  if (a.changed != b.changed) return a.changed;
  return a.timeLeft > b.timeLeft;
}

/// The live colliders but the balls': what a broken prop or an opened door changes.
int Colliders(Engine& engine) {
  PlayProbe* probe = PlayProbe::installed();
  std::vector<Component*> live;
  engine.CollectActiveComponents(live);
  int n = 0;
  for (Component* c : live)
    if (dynamic_cast<Collider2D*>(c) && !(probe && probe->IsBall(c->gameObject()))) ++n;
  return n;
}
}  // namespace

ShotSolver::ShotSolver(Engine& engine, ShotDriver& driver, const ReplayRecorder& recorder, SolverOptions options)
    : engine_(engine),
      driver_(driver),
      recorder_(recorder),
      options_(options),
      pool_(options.workers > 0 ? options.workers : ForkPool::Cores()) {
  // The first loaded scene names the result and the progress lines.
  auto scenes = engine_.loadedScenes();
  scene_ = scenes.empty() ? "" : scenes.front()->name;
}

// Shots without a hint come first, then each variant in turn, so a budget that cuts the list short
// drops hinted shots first. With 5 angles, 4 pulls and 2 variants there are 3 * 20 = 60 shots.
std::vector<Shot> ShotSolver::Grid() const {
  std::vector<Shot> grid;
  const int variants = options_.hints ? static_cast<int>(driver_.variants().size()) : 0;
  for (int v = -1; v < variants; ++v)
    for (int a = 0; a < options_.angles; ++a)
      for (int p = 0; p < options_.pulls; ++p) {
        // The ends are included: 5 angles over a range of 60 give -60, -30, 0, 30 and 60. A single
        // angle is the straight launch, and a single pull the full one.
        float at = options_.angles > 1 ? static_cast<float>(a) / (options_.angles - 1) : 0.5f;
        float pt = options_.pulls > 1 ? static_cast<float>(p) / (options_.pulls - 1) : 1.f;
        grid.push_back({-options_.angleRange + 2.f * options_.angleRange * at, kMinPull + (1.f - kMinPull) * pt, v});
      }
  return grid;
}

std::vector<ShotSolver::Trial> ShotSolver::Refinements(const std::vector<Trial>& tried, float fraction) const {
  // The grid's own spacing, scaled by fraction below. With a range of 60 and 5 angles it is 30
  // degrees, so a fraction of 0.5 tries 15 degrees to each side. A grid of one angle or one pull
  // has no spacing and takes a fixed step.
  const float angleStep = options_.angles > 1 ? 2.f * options_.angleRange / (options_.angles - 1) : 10.f;
  const float pullStep = options_.pulls > 1 ? (1.f - kMinPull) / (options_.pulls - 1) : 0.1f;
  std::set<std::pair<int, std::vector<float>>> seen;
  for (const Trial& t : tried) seen.insert({t.node, {t.shot.angle, t.shot.pull, float(t.shot.variant)}});
  // Around the best shots that scored, and around a few that changed the level without scoring.
  std::vector<const Trial*> ranked;
  for (const Trial& t : tried)
    if (t.result.valid && !t.result.lost && (t.result.gained > 0 || t.result.won || t.result.changed))
      ranked.push_back(&t);
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const Trial* a, const Trial* b) { return Better(a->result, b->result); });
  std::vector<Trial> out;
  std::map<std::pair<int, bool>, int> picked;  // per node, scoring or changing
  for (const Trial* t : ranked) {
    const bool scored = t->result.gained > 0 || t->result.won;
    // Counted per node and apart for the two kinds: a refineTop of 4 allows 4 scoring shots and 2
    // that only changed the level.
    const int quota = scored ? options_.refineTop : std::max(1, options_.refineTop / 2);
    if (picked[{t->node, scored}]++ >= quota) continue;
    for (int da = -1; da <= 1; ++da)
      for (int dp = -1; dp <= 1; ++dp) {
        if (da == 0 && dp == 0) continue;
        Shot s = t->shot;
        s.angle = std::clamp(s.angle + da * angleStep * fraction, -options_.angleRange, options_.angleRange);
        s.pull = std::clamp(s.pull + dp * pullStep * fraction, kMinPull, 1.f);
        // Clamping can land a neighbour on a shot already tried: 60 + 15 degrees goes back to 60
        // at the edge of the range. The set lets through only new shots, and also stops two close
        // picks from giving the same one.
        if (seen.insert({t->node, {s.angle, s.pull, float(s.variant)}}).second) out.push_back({t->node, s, {}});
      }
  }
  return out;
}

// Brings the engine to a node's state. It gives up at the first shot that cannot be made or does
// not end in time; an empty list succeeds at once.
bool ShotSolver::PlaySequence(const std::vector<Shot>& shots) const {
  for (const Shot& s : shots)
    if (!driver_.Play(s, SolverFrames(options_.shotSeconds))) return false;
  return true;
}

// Plays one shot from the current state and leaves the engine moved on, so it has to run in a copy
// of its own.
ShotResult ShotSolver::RunTrial(const Shot& shot) const {
  ShotResult r;
  const int before = ReadSolverOutcome().score;
  const int colliders = Colliders(engine_);
  const bool ended = driver_.Play(shot, SolverFrames(options_.shotSeconds));
  PlayProbe::Outcome o = ReadSolverOutcome();
  r.ready = ended && o.result == "playing";
  r.valid = true;
  r.score = o.score;
  r.gained = o.score - before;
  r.timeLeft = o.timeLeft;
  // Hash, score and colliders are taken before PlayOut, since the next shot starts from the state
  // right after this ball, not from the end of the level.
  r.hash = StateHash::Of(engine_);
  r.changed = Colliders(engine_) != colliders;
  r.lost = o.result == "lost";
  r.won = o.result == "won";
  if (o.result == "playing" && o.finishable) {
    // Reached what wins the level once its time runs out: wait and see that it does.
    driver_.PlayOut(SolverFrames(options_.levelSeconds));
    r.won = ReadSolverOutcome().result == "won";
  }
  return r;
}

void ShotSolver::Progress(const std::string& what, int done, int total) const {
  if (!options_.progress) return;
  // A terminal sees the count go up in place; a log gets one line per batch.
  if (isatty(STDERR_FILENO))
    std::cerr << scene_ << ": " << what << ": " << done << "/" << total << " shots\r" << std::flush;
  else if (done == total)
    std::cerr << scene_ << ": " << what << ": " << total << " shots, " << simulated_ + total << " in all\n";
}

// Fills in the results in place. The list is first cut to what is left of the budget, so
// afterwards the caller holds only trials that were given a run.
void ShotSolver::Evaluate(const std::vector<Node>& nodes, std::vector<Trial>& trials) {
  const int left = std::max(0, options_.budget - simulated_);
  if (static_cast<int>(trials.size()) > left) trials.resize(static_cast<std::size_t>(left));
  if (trials.empty()) return;
  // The trials of one node side by side: its prefix is played once, in a copy of its own, and
  // that copy forks every shot of the node from where the prefix left it, on every core. A
  // copy per chunk of shots would play the prefix again for each chunk.
  struct Group {
    int node;
    std::size_t first, count;
  };
  std::vector<Group> groups;
  for (std::size_t i = 0; i < trials.size();) {
    std::size_t j = i;
    while (j < trials.size() && trials[j].node == trials[i].node) ++j;
    // A group is a run of neighbours with the same node: nodes 0, 0, 1 give one group of 2
    // starting at 0 and one of 1 starting at 2.
    groups.push_back({trials[i].node, i, j - i});
    i = j;
  }
  const int total = static_cast<int>(trials.size());
  // Nodes of one beam all have the same number of shots, so the first tells the depth.
  const std::string what = "depth " + std::to_string(nodes[0].shots.size() + 1);
  int before = 0;
  for (const Group& group : groups) {
    std::string text =
        ForkPool(1)
            .Map(1,
                 [&](int) -> std::string {
                   if (!PlaySequence(nodes[static_cast<std::size_t>(group.node)].shots)) return "";
                   // Counting goes on from the earlier groups. What this copy adds to done is lost
                   // with it, so the parent raises before by itself after each group.
                   int done = before;
                   std::vector<std::string> lines = pool_.Map(
                       static_cast<int>(group.count),
                       [&](int k) {
                         return RunTrial(trials[group.first + static_cast<std::size_t>(k)].shot).ToJson().dump();
                       },
                       [&](int) { Progress(what, ++done, total); });
                   nlohmann::json all = nlohmann::json::array();
                   for (auto& line : lines)
                     all.push_back(line.empty() ? nlohmann::json() : nlohmann::json::parse(line));
                   return all.dump();
                 })
            .front();
    // Parsed without exceptions: if the copy failed or the prefix did not play, the text is no
    // array and the whole group keeps its default results. These have valid false, and the
    // rankings leave them out.
    nlohmann::json all = nlohmann::json::parse(text, nullptr, false);
    for (std::size_t k = 0; k < group.count; ++k) {
      Trial& t = trials[group.first + k];
      if (all.is_array() && k < all.size() && all[k].is_object()) t.result = ShotResult::FromJson(all[k]);
    }
    before += static_cast<int>(group.count);
  }
  // Raised only after the batch, which is why Progress adds total itself. Trials that failed count
  // against the budget too.
  simulated_ += total;
}

// Plays the sequence in a fresh copy and hands back the replay with its outcome, or an empty text
// if the level was not won. An empty sequence stands for a win by waiting alone.
bool ShotSolver::RecordWin(const std::vector<Shot>& shots, std::string& replay) const {
  std::vector<std::string> texts = ForkPool(1).Map(1, [&](int) -> std::string {
    if (!shots.empty() && !PlaySequence({shots.begin(), shots.end() - 1})) return "";
    // The last shot's answer is not checked: the level may be won only while it is played out, and
    // the outcome below decides.
    if (!shots.empty()) driver_.Play(shots.back(), SolverFrames(options_.shotSeconds));
    driver_.PlayOut(SolverFrames(options_.levelSeconds));
    if (ReadSolverOutcome().result != "won") return "";
    Replay r = recorder_.replay();
    r.outcome = nlohmann::json::parse(RunOutcome::Of(engine_, r.frames()).dump());
    return r.Dump();
  });
  replay = texts.front();
  return !replay.empty();
}

SolveResult ShotSolver::Solve() {
  const auto started = std::chrono::steady_clock::now();
  SolveResult result;
  result.scene = scene_;
  std::vector<Node> beam{Node{}};
  std::vector<Shot> best;
  bool solved = false;
  ShotResult bestResult;

  // Some levels are won by waiting alone (survival).
  std::vector<std::string> waited = ForkPool(1).Map(1, [&](int) -> std::string {
    driver_.PlayOut(SolverFrames(options_.levelSeconds));
    return ReadSolverOutcome().result == "won" ? "won" : "";
  });
  // The loop below still runs its first depth, budget and depth allowing, to fill the counts of
  // first shots. The list best stays empty, so RecordWin only waits.
  if (waited.front() == "won") {
    solved = true;
    bestResult.won = true;
  }

  const std::vector<Shot> grid = Grid();
  for (int depth = 1; depth <= options_.depth && simulated_ < options_.budget; ++depth) {
    std::vector<Trial> tried;
    for (std::size_t n = 0; n < beam.size(); ++n)
      for (const Shot& s : grid) tried.push_back({static_cast<int>(n), s, {}});
    Evaluate(beam, tried);
    if (depth == 1) {
      result.firstShots = static_cast<int>(tried.size());
      for (const Trial& t : tried) {
        result.firstScoring += t.result.gained > 0 ? 1 : 0;
        result.firstWinning += t.result.won ? 1 : 0;
      }
    }
    for (int round = 1; round <= options_.refine && simulated_ < options_.budget; ++round) {
      // The steps halve each round: 1/2, 1/4, 1/8 of the grid's spacing. Refined shots join tried,
      // so the next round can start from them.
      std::vector<Trial> more = Refinements(tried, 1.f / static_cast<float>(1 << round));
      Evaluate(beam, more);
      tried.insert(tried.end(), more.begin(), more.end());
    }
    std::vector<const Trial*> ranked;
    for (const Trial& t : tried)
      if (t.result.valid && !t.result.lost) ranked.push_back(&t);
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const Trial* a, const Trial* b) { return Better(a->result, b->result); });
    // Better puts wins first, so if any trial won, the front one did.
    if (!solved && !ranked.empty() && ranked.front()->result.won) {
      solved = true;
      bestResult = ranked.front()->result;
      best = beam[static_cast<std::size_t>(ranked.front()->node)].shots;
      best.push_back(ranked.front()->shot);
    }
    if (solved) break;
    // The best by score, and beside them a few sequences that changed the level most without
    // scoring yet: the blows to a prop that open the way to the points.
    std::vector<Node> next;
    std::set<std::string> states;
    auto take = [&](const Trial* t) {
      // Only states from which a next shot can follow are kept, and one sequence per state hash.
      // The first to arrive wins, and ranked order makes that the better one.
      if (!t->result.ready || !states.insert(t->result.hash).second) return;
      const Node& from = beam[static_cast<std::size_t>(t->node)];
      Node n{from.shots, t->result, from.changes + (t->result.changed ? 1 : 0)};
      n.shots.push_back(t->shot);
      next.push_back(std::move(n));
    };
    for (const Trial* t : ranked)
      if (static_cast<int>(next.size()) < options_.beam) take(t);
    std::vector<const Trial*> changers;
    for (const Trial* t : ranked)
      if (t->result.changed && t->result.gained == 0) changers.push_back(t);
    auto changes = [&](const Trial* t) { return beam[static_cast<std::size_t>(t->node)].changes; };
    // Ties keep the order of ranked. Changers already in the beam are turned away by their hash in
    // take.
    std::stable_sort(changers.begin(), changers.end(),
                     [&](const Trial* a, const Trial* b) { return changes(a) > changes(b); });
    // These places come on top of those filled by score: a beam of 8 with all places taken gives a
    // limit of 8 + 2 = 10.
    const std::size_t limit = next.size() + static_cast<std::size_t>(std::max(1, options_.beam / 3));
    for (const Trial* t : changers)
      if (next.size() < limit) take(t);
    // No sequence can go on, so going deeper has nothing to start from.
    if (next.empty()) break;
    beam = std::move(next);
  }
  // Blanks the progress line, which ended in a carriage return without a new line.
  if (options_.progress && isatty(STDERR_FILENO)) std::cerr << std::string(60, ' ') << '\r';

  result.simulated = simulated_;
  if (solved && !RecordWin(best, result.replay)) {
    solved = false;
    result.note = "the winning sequence did not win when played again";
  }
  result.solved = solved;
  if (solved) {
    result.shots = best;
    for (const Shot& s : best)
      if (s.variant >= 0) result.hints.push_back(driver_.variants()[static_cast<std::size_t>(s.variant)].label);
    nlohmann::json outcome = nlohmann::json::parse(result.replay, nullptr, false);
    if (outcome.is_object() && outcome.contains("outcome")) {
      // Taken from the replay's outcome rather than from the trial, so that they describe the
      // level's end after playing out.
      result.score = outcome["outcome"].value("score", 0);
      result.timeLeft = outcome["outcome"].value("timeLeft", 0.f);
    }
  } else if (result.note.empty()) {
    // The budget is named first when both limits were reached; a note already set by the failed
    // recording is kept.
    result.note = simulated_ >= options_.budget ? "no win within " + std::to_string(options_.budget) + " shots"
                                                : "no win up to " + std::to_string(options_.depth) + " shots deep";
  }
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return result;
}
