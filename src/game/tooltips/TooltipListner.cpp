/*
 * Gathers the texts of the objects below it into DumpString and logs them, switching off each
 * object it visits. Start picks the walks by two flags: one reads the direct children only, the
 * other goes down through the whole tree. With both flags set, the second walk replaces the first
 * one's DumpString, though both reach the log.
 */
#include "game/tooltips/TooltipListner.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"

HOLESHOT_COMPONENT(TooltipListner);

namespace {
/// The children as they are now: reading one switches it off, which must not disturb the walk.
std::vector<GameObject*> ChildrenOf(GameObject& object) {
  // The pointers are borrowed and own nothing; they serve for one walk, which switches objects off
  // but destroys none.
  std::vector<GameObject*> out;
  for (const auto& child : object.children()) out.push_back(child.get());
  return out;
}
}  // namespace

void TooltipListner::Start() {
  if (SearchTooltips) ListTooltips();
  if (SearchCanvas) ListCanvas();
}

void TooltipListner::ListTooltips() {
  DumpString = "List of Game Strings: \n";
  for (GameObject* child : ChildrenOf(gameObject())) {
    Text* text = child->GetComponent<Text>();
    // A child without a Text still gets its entry, with an empty line in place of the text.
    DumpString += "---\nObject:" + child->name() + "\n" + (text ? text->text : std::string()) + "\n";
    child->SetActive(false);
  }
  Log::Info(DumpString);
}

void TooltipListner::ListCanvas() {
  std::string collected;
  for (GameObject* child : ChildrenOf(gameObject())) {
    collected += "From:" + child->name() + "\n";
    CollectTexts(*child, collected);
  }
  // The heading goes to the log only; DumpString holds the bare texts.
  DumpString = collected;
  Log::Info("Canvas Content: " + collected);
}

void TooltipListner::CollectTexts(GameObject& object, std::string& out) {
  object.SetActive(false);
  // A parent's text comes before those of its children, and an object without a Text adds nothing.
  if (Text* text = object.GetComponent<Text>()) out += "\n" + text->text + "\n";
  for (GameObject* child : ChildrenOf(object)) CollectTexts(*child, out);
}

void TooltipListner::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("SearchTooltips", SearchTooltips);
  r.Field("SearchCanvas", SearchCanvas);
  r.Field("DumpString", DumpString);
}

void TooltipListner::Describe(ClassBuilder& t) {
  t.Summary("Logs the texts of the tooltip objects below it when it starts.");
}
