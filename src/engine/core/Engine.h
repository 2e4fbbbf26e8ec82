#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/BuildList.h"
#include "engine/core/EngineModule.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

class Object;
class Component;
class GameObject;

/// How a scene load treats the scenes already loaded.
enum class LoadSceneMode { Single, Additive };

/// The world: loaded scenes, the persistent scene, the platform modules and the frame loop.
/// One engine exists at a time; creating it makes it current.
class Engine final {
 public:
  /// Most fixed steps one frame runs (a maximum frame time at the maximum time scale needs 1667).
  static constexpr int kMaxFixedStepsPerFrame = 2000;

  explicit Engine(std::filesystem::path contentDir = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Get();
  static Engine* Current();

  /// One frame of the given real duration, in the engine's frame order.
  void Frame(float realDeltaTime);

  template <class T>
  T* AddModule(std::unique_ptr<T> module) {
    T* raw = module.get();
    modules_.push_back(std::move(module));
    return raw;
  }
  template <class T>
  T* GetModule() const {
    for (auto& m : modules_)
      if (auto* t = dynamic_cast<T*>(m.get())) return t;
    return nullptr;
  }

  // --- scenes ---
  Scene* activeScene();
  std::vector<Scene*> loadedScenes() const;
  Scene& persistentScene() { return *persistent_; }
  /// An empty scene, added to the loaded ones (it becomes active when it is the only one).
  Scene& CreateScene(std::string name);
  /// Requests a load at the end of the frame; Single replaces the loaded scenes.
  void RequestLoad(int buildIndex);
  void RequestLoad(const std::string& nameOrPath, LoadSceneMode mode);
  /// Loads at once (outside the frame); false with the errors logged when the scene is broken.
  bool LoadNow(const std::filesystem::path& file, LoadSceneMode mode, std::vector<std::string>* errors = nullptr);
  bool LoadNow(int buildIndex, std::vector<std::string>* errors = nullptr);
  bool LoadNow(const std::string& nameOrPath, LoadSceneMode mode, std::vector<std::string>* errors = nullptr);
  /// Tears down and frees every loaded scene (and the persistent one too, when asked).
  void UnloadAll(bool includePersistent);
  bool loadPending() const { return !loads_.empty(); }

  BuildList& buildList() { return buildList_; }
  const std::filesystem::path& contentDir() const { return contentDir_; }

  // --- objects ---
  void RequestDestroy(Object* object, float delay);
  /// Pending destroys that are due, then a requested scene load.
  void EndOfFrame();

  /// The roots of every loaded scene in scene order, the persistent scene last.
  std::vector<GameObject*> AllRoots() const;
  /// Every component of an active object, in scene order.
  void CollectActiveComponents(std::vector<Component*>& out) const;

  void SendApplicationPause(bool paused);
  void SendApplicationQuit();
  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

 private:
  struct PendingDestroy {
    RefBase target;
    double due;
  };
  struct PendingLoad {
    int buildIndex = -1;
    std::string nameOrPath;
    LoadSceneMode mode = LoadSceneMode::Single;
  };

  /// The live components of one phase and the tree version they were listed at.
  /// The live components of one phase and the tree version they were listed at, with the ones
  /// whose class has each per-frame hook, in the same order.
  struct LiveList {
    std::vector<Component*> items;
    std::vector<Component*> updates, lateUpdates, fixedUpdates;
    std::uint64_t version = ~std::uint64_t{0};
    /// The version at which every listed component had started: until the tree changes, no
    /// component of the list can be waiting for its Start.
    std::uint64_t allStarted = ~std::uint64_t{0};
  };

  /// Lists the live components again only when the tree changed since the last listing.
  void Refresh(LiveList& list) const;
  /// Whether a listed component is still live: certain while the tree is as it was listed.
  static bool StillLive(const Component& c, const LiveList& list);
  void RunStarts(LiveList& list);
  void RunFixedSteps();
  void DestroyNow(Object* object);
  void ProcessLoads();
  void FreeScene(Scene& scene);

  std::filesystem::path contentDir_;
  BuildList buildList_;
  std::vector<std::unique_ptr<EngineModule>> modules_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  std::unique_ptr<Scene> persistent_;
  std::vector<PendingDestroy> destroys_;
  std::vector<PendingLoad> loads_;
  /// One list for the fixed steps and the frame: listed at the same tree version, they are the same.
  LiveList live_;
  double fixedAccumulator_ = 0.0;
  bool quitRequested_ = false;
};
