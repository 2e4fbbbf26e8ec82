#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <vector>

class GameObject;
class Component;
class Scene;

/// Builds objects from scene and prefab files. Errors name the file and the JSON pointer of the
/// entry; a file with errors builds nothing.
class SceneLoader final {
 public:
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

 private:
  struct Scope;
  struct FieldTask;

  std::unique_ptr<GameObject> BuildObject(const nlohmann::json& entry, const std::string& file,
                                          const std::string& pointer, Scope& scope, int depth);
  std::unique_ptr<GameObject> BuildPrefab(const nlohmann::json& entry, const std::string& file,
                                          const std::string& pointer, Scope& scope, int depth);
  void ApplyObjectFields(GameObject& obj, const nlohmann::json& entry, const std::string& file,
                         const std::string& pointer, Scope& scope, bool fromPrefab, int depth);
  void AddComponents(GameObject& obj, const nlohmann::json& list, const std::string& file, const std::string& pointer,
                     Scope& scope, bool overridePrefab);
  const nlohmann::json* LoadJson(const std::filesystem::path& file, const std::string& shownName);
  void Error(const std::string& file, const std::string& pointer, const std::string& message);
  bool RunFieldTasks();
  std::string Shown(const std::filesystem::path& file) const;

  std::filesystem::path contentDir_;
  std::map<std::string, std::unique_ptr<nlohmann::json>> jsonCache_;
  std::vector<std::unique_ptr<Scope>> scopes_;
  std::vector<FieldTask> tasks_;
  std::vector<std::string> errors_;
};
