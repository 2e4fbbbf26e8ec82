#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Reflector.h"

class GameObject;
class Component;
class Scene;
struct ValueError;

/// Builds objects from scene and prefab files. Errors name the file and the JSON pointer of the
/// entry; a file with errors builds nothing.
class SceneLoader final {
 public:
  /// Objects nest at most this many levels deep in one file (children of children ...).
  static constexpr int kMaxObjectDepth = 32;
  /// Prefabs nest at most this many levels deep (a prefab whose objects instantiate prefabs ...).
  static constexpr int kMaxPrefabDepth = 16;

  explicit SceneLoader(std::filesystem::path contentDir);
  ~SceneLoader();

  /// Builds the scene's root objects, not yet attached and not yet awoken.
  bool Build(const std::filesystem::path& file, Scene& scene, std::vector<std::unique_ptr<GameObject>>& roots,
             std::vector<std::string>& errors);
  /// Validates a scene or prefab file (a prefab holds one object entry).
  bool Check(const std::filesystem::path& file, std::vector<std::string>& errors);
  /// Builds the object of content/prefabs/NAME.json, not attached and not awoken: a template for
  /// Instantiate. Null, with the errors, when the prefab is missing or broken.
  std::unique_ptr<GameObject> BuildPrefabObject(const std::string& prefabName, std::vector<std::string>& errors);
  /// Checks, from then on, every text of a field that names something (a sprite, a sound clip):
  /// check returns why the name names nothing, or an empty text.
  void SetNameCheck(std::function<std::string(FieldNames, const std::string&)> check) { nameCheck_ = std::move(check); }

 private:
  struct Scope;
  struct FieldTask;

  /// prefabDepth counts the prefabs around the entry, level the objects around it in its own file.
  std::unique_ptr<GameObject> BuildObject(const nlohmann::json& entry, const std::string& file,
                                          const std::string& pointer, Scope& scope, int prefabDepth, int level);
  std::unique_ptr<GameObject> BuildPrefab(const nlohmann::json& entry, const std::string& file,
                                          const std::string& pointer, Scope& scope, int prefabDepth);
  void ApplyObjectFields(GameObject& obj, const nlohmann::json& entry, const std::string& file,
                         const std::string& pointer, Scope& scope, bool fromPrefab, int prefabDepth, int level);
  void ApplyTransform(GameObject& obj, const nlohmann::json& entry, const std::string& pointer,
                      std::vector<ValueError>& errors);
  void AddComponents(GameObject& obj, const nlohmann::json& list, const std::string& file, const std::string& pointer,
                     Scope& scope, bool overridePrefab);
  const nlohmann::json* LoadJson(const std::filesystem::path& file, const std::string& shownName);
  void Error(const std::string& file, const std::string& pointer, const std::string& message);
  bool RunFieldTasks();
  void CheckNames(const std::vector<FieldAccess>& fields, const nlohmann::json& entry, const std::string& file,
                  const std::string& pointer);
  void CheckNamesIn(const TypeDesc& type, FieldNames names, const nlohmann::json& value, const std::string& file,
                    const std::string& pointer);
  std::string Shown(const std::filesystem::path& file) const;

  std::filesystem::path contentDir_;
  // The documents this loader has used, held while the objects built from them are decoded.
  std::map<std::string, std::shared_ptr<const nlohmann::json>> documents_;
  std::vector<std::unique_ptr<Scope>> scopes_;
  std::vector<FieldTask> tasks_;
  std::vector<std::string> errors_;
  std::function<std::string(FieldNames, const std::string&)> nameCheck_;
};
