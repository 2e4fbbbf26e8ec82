/*
 * Runs the game one frame at a time over the loaded scenes, a persistent scene and the modules.
 * Frame advances the clocks, runs the fixed steps that are due, then the Start, Update, routine
 * and LateUpdate passes, and after rendering carries out queued destroys and scene loads. The
 * component passes walk live_, a cached list that Refresh rebuilds when the tree version has
 * moved. RequestDestroy and RequestLoad only queue their work, so hooks can call them while those
 * lists are being walked.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/RunStatics.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"

namespace {
Engine* g_current = nullptr;
}

std::vector<GameObject*> object_detail::AllRoots() {
  return g_current ? g_current->AllRoots() : std::vector<GameObject*>{};
}

Engine::Engine(std::filesystem::path contentDir) : contentDir_(std::move(contentDir)) {
  if (contentDir_.empty()) contentDir_ = HOLESHOT_CONTENT_DIR;
  persistent_ = std::make_unique<Scene>("DontDestroyOnLoad");
  persistent_->persistent = true;
  // The newest engine becomes the current one; the destructor clears the pointer only if it still
  // names that engine.
  g_current = this;
  Time::Reset();
  RoutineScheduler::Instance().Clear();
  // A new engine is a new run of the application: nothing of an earlier run carries over.
  RunStatics::ResetAll();
  std::string error;
  if (std::filesystem::exists(contentDir_ / "settings" / "build.json") && !buildList_.Load(contentDir_, error))
    Log::Error(error);
  else
    buildList_.Load(contentDir_, error);
}

Engine::~Engine() {
  // Scenes are torn down while the modules and g_current still exist, so that code run by the
  // teardown can reach them.
  UnloadAll(true);
  modules_.clear();
  RoutineScheduler::Instance().Clear();
  if (g_current == this) g_current = nullptr;
}

Engine& Engine::Get() {
  if (!g_current) throw std::logic_error("no engine is running");
  return *g_current;
}

Engine* Engine::Current() { return g_current; }

void Engine::Frame(float realDeltaTime) {
  Time::unscaledDeltaTime = realDeltaTime;
  Time::realtimeExact += realDeltaTime;
  // The float is taken from the exact sum each time instead of being added to, so its rounding
  // errors do not pile up.
  Time::realtimeSinceStartup = static_cast<float>(Time::realtimeExact);
  Time::unscaledTime = Time::realtimeSinceStartup;
  // Game code may write any time scale; the loop takes it within [0, kMaxTimeScale].
  float scale = std::isnan(Time::timeScale) ? 0.f : std::clamp(Time::timeScale, 0.f, Time::kMaxTimeScale);
  // The cap applies before the scale: with a cap of 0.1, a frame of 0.5 seconds at scale 2
  // advances the game by 0.2.
  Time::deltaTime = std::min(realDeltaTime, Time::maximumDeltaTime) * scale;
  Time::timeExact += Time::deltaTime;
  Time::time = static_cast<float>(Time::timeExact);
  ++Time::frameCount;

  for (auto& m : modules_) m->BeginFrame();
  RunFixedSteps();
  for (auto& m : modules_) m->PointerCallbacks();

  // Fixed steps and pointer callbacks may have changed the tree, so the list is brought up to date
  // before Start and Update.
  Refresh(live_);
  RunStarts(live_);
  for (Component* c : live_.updates)
    if (c->started_ && StillLive(*c, live_)) c->Update();
  RoutineScheduler::Instance().ResumeFrame();
  // A component created during Update enters the list here without its Start; the started_ test
  // holds back its LateUpdate until a later frame.
  Refresh(live_);
  for (Component* c : live_.lateUpdates)
    if (c->started_ && StillLive(*c, live_)) c->LateUpdate();

  for (auto& m : modules_) m->Render();
  EndOfFrame();
  for (auto& m : modules_) m->EndFrame();
}

void Engine::RunStarts(LiveList& list) {
  // Skips the scan while the tree is unchanged since the list was last known to hold only started
  // components.
  if (list.allStarted == list.version && list.version == GameObject::treeVersion()) return;
  // Components created or enabled by a Start run their own Start in the same pass.
  for (bool ran = true; ran;) {
    ran = false;
    for (std::size_t i = 0; i < list.items.size(); ++i) {
      Component* c = list.items[i];
      if (!c->started_ && StillLive(*c, list)) {
        // Set before the call, so started() is already true inside Start.
        c->started_ = true;
        c->Start();
        ran = true;
      }
    }
    if (ran) Refresh(list);
  }
  if (list.version == GameObject::treeVersion()) list.allStarted = list.version;
}

// Rebuilds the list and sorts its components by the hooks they override. With an unchanged tree
// version it returns at once, so it is cheap to call before each pass.
void Engine::Refresh(LiveList& list) const {
  if (list.version == GameObject::treeVersion()) return;
  CollectActiveComponents(list.items);
  list.updates.clear();
  list.lateUpdates.clear();
  list.fixedUpdates.clear();
  bool allStarted = true;
  for (Component* c : list.items) {
    unsigned hooks = c->frameHooks();
    if (hooks & Component::kUpdate) list.updates.push_back(c);
    if (hooks & Component::kLateUpdate) list.lateUpdates.push_back(c);
    if (hooks & Component::kFixedUpdate) list.fixedUpdates.push_back(c);
    allStarted = allStarted && c->started_;
  }
  list.version = GameObject::treeVersion();
  // Most changes of the tree add nothing that waits for its Start: the list need not be scanned again.
  if (allStarted) list.allStarted = list.version;
}

// While the version matches, nothing has changed since the list was collected and its entries
// hold. After a change the component itself is asked, because an earlier hook in the same pass may
// have disabled it.
bool Engine::StillLive(const Component& c, const LiveList& list) {
  return list.version == GameObject::treeVersion() || c.isActiveAndEnabled();
}

// Spends the scaled frame time in whole steps and carries the rest over: with a step of 0.02 and
// 0.05 collected, two steps run and 0.01 waits for the next frame. The small tolerance lets a sum
// that rounding left just short of a step still count as one.
void Engine::RunFixedSteps() {
  fixedAccumulator_ += Time::deltaTime;
  const double step = Time::fixedDeltaTime;
  float frameDelta = Time::deltaTime;
  bool ranStarts = false;
  // However small the step or large the time scale, a frame runs a bounded number of steps; the
  // time they cannot cover is dropped, and the game runs slower than asked.
  for (int steps = 0; fixedAccumulator_ + 1e-7 >= step && step > 0; ++steps) {
    if (steps == kMaxFixedStepsPerFrame) {
      fixedAccumulator_ = 0.0;
      break;
    }
    fixedAccumulator_ -= step;
    Time::fixedTimeExact += step;
    Time::fixedTime = static_cast<float>(Time::fixedTimeExact);
    Time::inFixedTimeStep = true;
    // During a step, deltaTime reads as the step length; the frame's own value returns after each
    // step, before Update needs it.
    Time::deltaTime = Time::fixedDeltaTime;
    Refresh(live_);
    if (!ranStarts) {
      // Start comes before the first FixedUpdate as well as before the first Update.
      RunStarts(live_);
      // Starts run once per frame here. A component that appears in a later step is skipped by the
      // started_ test until Frame runs its Start.
      ranStarts = true;
    }
    for (Component* c : live_.fixedUpdates)
      if (c->started_ && StillLive(*c, live_)) c->FixedUpdate();
    for (auto& m : modules_) m->FixedStep();
    RoutineScheduler::Instance().ResumeFixedStep();
    Time::inFixedTimeStep = false;
    Time::deltaTime = frameDelta;
  }
}

// The order found here is the order in which hooks run: scenes as they were loaded, then the
// persistent scene.
void Engine::CollectActiveComponents(std::vector<Component*>& out) const {
  out.clear();
  auto visit = [&](GameObject& g) {
    // Only the object's own flag is tested, so returning false has to keep the visit out of its
    // children.
    if (!g.activeSelf() || g.destroyed()) return false;
    for (auto& c : g.components())
      if (c->enabled() && !c->destroyed()) out.push_back(c.get());
    return true;
  };
  for (auto& s : scenes_)
    for (std::size_t i = 0; i < s->roots().size(); ++i) s->roots()[i]->VisitTree(visit);
  for (std::size_t i = 0; i < persistent_->roots().size(); ++i) persistent_->roots()[i]->VisitTree(visit);
}

std::vector<GameObject*> Engine::AllRoots() const {
  std::vector<GameObject*> out;
  for (auto& s : scenes_)
    for (auto& r : s->roots()) out.push_back(r.get());
  for (auto& r : persistent_->roots()) out.push_back(r.get());
  return out;
}

// The first loaded scene is the active one; with none loaded, an empty scene is created, so the
// result is never null.
Scene* Engine::activeScene() {
  if (scenes_.empty()) CreateScene("Untitled");
  return scenes_.front().get();
}

std::vector<Scene*> Engine::loadedScenes() const {
  std::vector<Scene*> out;
  for (auto& s : scenes_) out.push_back(s.get());
  return out;
}

Scene& Engine::CreateScene(std::string name) {
  scenes_.push_back(std::make_unique<Scene>(std::move(name)));
  return *scenes_.back();
}

void Engine::RequestLoad(int buildIndex) { loads_.push_back({buildIndex, {}, LoadSceneMode::Single}); }

void Engine::RequestLoad(const std::string& nameOrPath, LoadSceneMode mode) {
  // The index -1 tells ProcessLoads to go by name.
  loads_.push_back({-1, nameOrPath, mode});
}

void Engine::RequestDestroy(Object* object, float delay) {
  if (!object) return;
  if (dynamic_cast<Transform*>(object)) {
    Log::Error("a Transform cannot be destroyed; destroy its object instead");
    return;
  }
  // Held as a reference and not a plain pointer, because the object may be gone before its time
  // comes; EndOfFrame then skips it.
  RefBase ref;
  ref.SetObject(object);
  // Due in game time, so a delay stretches or shrinks with the time scale. Even with no delay the
  // object lasts until EndOfFrame.
  destroys_.push_back({ref, Time::timeExact + std::max(0.f, delay)});
}

void Engine::DestroyNow(Object* object) {
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    // Teardown comes before detaching, while the object still has its place in the tree.
    Lifecycle::TearDown(*go);
    std::unique_ptr<GameObject> owned = go->Detach();
    owned.reset();
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    Lifecycle::TearDown(*c);
    std::unique_ptr<Component> owned = c->gameObject().DetachComponent(c);
    owned.reset();
  }
}

void Engine::EndOfFrame() {
  // Destroys may ask for more destroys (an OnDestroy that removes a neighbour): loop until none is due.
  auto isDue = [](const PendingDestroy& d) { return d.due <= Time::timeExact + 1e-9; };
  for (bool any = true; any;) {
    any = false;
    // Delayed destroys wait for many frames: most frames find none due and sort nothing.
    if (std::none_of(destroys_.begin(), destroys_.end(), isDue)) break;
    std::vector<PendingDestroy> due;
    std::vector<PendingDestroy> later;
    for (auto& d : destroys_) (isDue(d) ? due : later).push_back(d);
    // The remaining requests are stored before any destroy runs, so requests made by a teardown
    // are added to this list and seen by the next round.
    destroys_ = std::move(later);
    for (auto& d : due)
      if (Object* o = d.target.GetObject()) {
        DestroyNow(o);
        any = true;
      }
  }
  ProcessLoads();
}

void Engine::ProcessLoads() {
  // Taken out of the member first: a load requested while these run, from an Awake for example,
  // waits for the next frame.
  std::vector<PendingLoad> loads = std::move(loads_);
  loads_.clear();
  for (auto& l : loads) {
    if (l.buildIndex >= 0)
      LoadNow(l.buildIndex);
    else
      LoadNow(l.nameOrPath, l.mode);
  }
}

void Engine::FreeScene(Scene& scene) {
  // Tears down each root before freeing the first, so teardown code can still reach objects under
  // the scene's other roots.
  for (auto& root : scene.roots()) Lifecycle::TearDown(*root);
  while (!scene.roots().empty()) scene.RemoveRoot(scene.roots().back().get()).reset();
}

void Engine::UnloadAll(bool includePersistent) {
  for (auto& s : scenes_) FreeScene(*s);
  scenes_.clear();
  if (includePersistent) FreeScene(*persistent_);
}

bool Engine::LoadNow(const std::filesystem::path& file, LoadSceneMode mode, std::vector<std::string>* errors) {
  SceneLoader loader(contentDir_);
  auto scene = std::make_unique<Scene>(file.stem().string());
  std::vector<std::string> found;
  std::vector<std::unique_ptr<GameObject>> roots;
  // The new scene is built before anything is unloaded, so a file that fails to load leaves the
  // running scenes as they were.
  if (!loader.Build(file, *scene, roots, found)) {
    for (auto& e : found) Log::Error(e);
    if (errors) *errors = std::move(found);
    return false;
  }
  scene->path = file.string();
  scene->buildIndex = buildList_.IndexOf(file);
  if (mode == LoadSceneMode::Single) {
    UnloadAll(false);
    // The new scene's steps start now: the latest step time moves with the emptied accumulator,
    // so that interpolation keeps measuring the time since the last step.
    fixedAccumulator_ = 0.0;
    Time::fixedTimeExact = Time::timeExact;
    Time::fixedTime = static_cast<float>(Time::fixedTimeExact);
  }
  // The scene stays at the same address when its owner moves into scenes_, so raw remains valid.
  Scene* raw = scene.get();
  scenes_.push_back(std::move(scene));
  for (auto& r : roots) raw->AddRoot(std::move(r));
  // An Awake may move a root away (DontDestroyOnLoad) or add one: walk the roots as loaded.
  std::vector<Ref<GameObject>> loaded;
  // References instead of pointers, since one root's Awake may lead to another root being gone by
  // its turn.
  for (auto& r : raw->roots()) loaded.emplace_back(r.get());
  for (auto& root : loaded)
    if (root && root->activeInHierarchy()) Lifecycle::Activate(*root);
  // Modules hear of the scene after its active roots have been activated.
  for (auto& m : modules_) m->SceneLoaded(*raw);
  return true;
}

bool Engine::LoadNow(int buildIndex, std::vector<std::string>* errors) {
  auto file = buildList_.FileOf(buildIndex);
  if (!file) {
    std::string e = "no scene with build index " + std::to_string(buildIndex) + " in the build list";
    Log::Error(e);
    if (errors) *errors = {e};
    return false;
  }
  // Loading by index replaces the loaded scenes; the persistent scene stays.
  return LoadNow(*file, LoadSceneMode::Single, errors);
}

bool Engine::LoadNow(const std::string& nameOrPath, LoadSceneMode mode, std::vector<std::string>* errors) {
  auto file = buildList_.FileOf(nameOrPath);
  if (!file) {
    std::string e = "no scene named \"" + nameOrPath + "\"";
    Log::Error(e);
    if (errors) *errors = {e};
    return false;
  }
  return LoadNow(*file, mode, errors);
}

void Engine::SendApplicationPause(bool paused) {
  for (auto& m : modules_) m->ApplicationPause(paused);
  // Uses a list of its own, so live_ is left alone. A component disabled by an earlier handler is
  // still told; one marked destroyed is not.
  std::vector<Component*> list;
  CollectActiveComponents(list);
  for (Component* c : list)
    if (!c->destroyed()) c->OnApplicationPause(paused);
}

void Engine::SendApplicationQuit() {
  std::vector<Component*> list;
  CollectActiveComponents(list);
  for (Component* c : list)
    if (!c->destroyed()) c->OnApplicationQuit();
}
