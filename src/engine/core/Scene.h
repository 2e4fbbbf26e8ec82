#pragma once
#include <memory>
#include <string>
#include <vector>

class GameObject;

/// A loaded scene: its root objects in scene order.
class Scene final {
 public:
  explicit Scene(std::string name);
  ~Scene();

  std::string name;
  /// The file the scene came from, empty for a scene made in code.
  std::string path;
  int buildIndex = -1;
  bool persistent = false;

  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
  std::vector<GameObject*> GetRootGameObjects() const;
  /// Takes ownership without life-cycle notifications.
  GameObject* AddRoot(std::unique_ptr<GameObject> object);
  std::unique_ptr<GameObject> RemoveRoot(GameObject* object);

 private:
  std::vector<std::unique_ptr<GameObject>> roots_;
};
