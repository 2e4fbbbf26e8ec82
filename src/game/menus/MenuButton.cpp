/*
 * Passes a click on a button to the actions subscribed to it. Awake attaches a single listener
 * that leads to TaskOnClick, which reads the label afresh and hands it to the actions in the order
 * they were subscribed.
 */
#include "game/menus/MenuButton.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

HOLESHOT_COMPONENT(MenuButton);

void MenuButton::Awake() {
  if (!yourButton) yourButton = Ref<Button>(GetComponent<Button>());
  // The attached_ flag keeps a second Awake from adding another listener, which would run the
  // actions twice per click.
  if (!yourButton || attached_) return;
  attached_ = true;
  yourButton->onClick.AddListener([self = Ref<MenuButton>(this)] {
    if (self) self->TaskOnClick();
  });
}

void MenuButton::SubscribeToButton(const std::string& name, MyDelegateText del) {
  // A name that is already present is not replaced: both actions run, and UnSubscribeToButton
  // removes both.
  InnerDel.emplace_back(name, std::move(del));
}

void MenuButton::UnSubscribeToButton(const std::string& name) {
  std::erase_if(InnerDel, [&](const auto& entry) { return entry.first == name; });
}

void MenuButton::TaskOnClick() {
  const std::string label = Label();
  // With the copy, an action unsubscribed during a click still runs in that click, and one added
  // waits for the next.
  const auto actions = InnerDel;  // an action may change them
  for (const auto& [name, action] : actions) action(label);
}

std::string MenuButton::Label() const {
  const auto& children = gameObject().children();
  if (children.empty()) return {};
  Text* text = children.front()->GetComponentInChildren<Text>(true);
  return text ? text->text : std::string();
}

void MenuButton::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("yourButton", yourButton);
}

void MenuButton::Describe(ClassBuilder& t) {
  t.Method("TaskOnClick", &MenuButton::TaskOnClick)
      .Method("UnSubscribeToButton", &MenuButton::UnSubscribeToButton)
      .Summary("A level button: a click passes its label's number to its current action.");
}
