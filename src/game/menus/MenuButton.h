#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Button;

/// A level button: a click passes the number on its label to the button's current action.
class MenuButton final : public Component {
 public:
  using MyDelegateText = std::function<void(const std::string&)>;

  Ref<Button> yourButton;
  /// The current actions, each under the name it was subscribed with.
  std::vector<std::pair<std::string, MyDelegateText>> InnerDel;

  void SubscribeToButton(const std::string& name, MyDelegateText del);
  void UnSubscribeToButton(const std::string& name);
  /// Calls the actions with the text of the button's first child.
  void TaskOnClick();
  /// The label: the text of the first child (empty without one).
  std::string Label() const;

  void Awake() override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);

 private:
  bool attached_ = false;
};
