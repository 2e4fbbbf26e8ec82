/*
 * Start gathers the picture names into SpriteArr and shows the default one; later changes go
 * through callSwitch, either by index or by a position that IndexForPosition converts.
 * prevSelectSprite remembers the index shown, so repeated requests for it cost no renderer write.
 */
#include "game/hazards/SwitchedSprite.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Reflector.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/SpriteRenderer.h"

HOLESHOT_COMPONENT(SwitchedSprite);

void SwitchedSprite::Start() {
  sr = GetComponent<SpriteRenderer>();
  prevSelectSprite = NumDefSprite;
  // Appending comes before the range check, so NumDefSprite may also point at a picture taken from
  // SwitchedObj.
  for (const Ref<SpriteRenderer>& picture : SwitchedObj)
    if (picture) SpriteArr.push_back(picture->sprite);
  // prevSelectSprite already names the default, so callSwitch would skip it: show it directly.
  if (NumDefSprite < 0 || NumDefSprite >= GetSpriteCount()) {
    // An empty list is accepted silently here, whereas callSwitch logs an error for any index into
    // it.
    if (!SpriteArr.empty()) Log::Error("Switch sprite: bad index range!");
    return;
  }
  if (SpriteRenderer* renderer = sr.get()) renderer->sprite = SpriteArr[static_cast<std::size_t>(NumDefSprite)];
}

void SwitchedSprite::callSwitch(int slotNum) {
  // A negative index would read outside the list just as a too large one does.
  if (slotNum >= GetSpriteCount() || slotNum < 0) {
    Log::Error("Switch sprite: bad index range!");
    return;
  }
  SpriteRenderer* renderer = sr.get();
  // Without a renderer prevSelectSprite stays unchanged, so the same index isn't skipped once one
  // is available.
  if (slotNum == prevSelectSprite || !renderer) return;
  renderer->sprite = SpriteArr[static_cast<std::size_t>(slotNum)];
  prevSelectSprite = slotNum;
}

int SwitchedSprite::IndexForPosition(float t, int count) {
  // With 5 pictures, t = 0.5 gives 4 * 0.5 = 2 and t = 0.99 gives 3.96, cut to 3. A count of 0
  // yields 0 or -1, both of which callSwitch rejects.
  return Mathf::Trunc(static_cast<float>(count - 1) * Mathf::Clamp01(t));
}

void SwitchedSprite::SwitchToPosition(float t) { callSwitch(IndexForPosition(t, GetSpriteCount())); }

void SwitchedSprite::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("SwitchedObj", SwitchedObj);
  r.Field("NumDefSprite", NumDefSprite);
  r.Field("SpriteArr", SpriteArr, FieldNames::Sprite);
  r.State("sr", sr);
  r.State("prevSelectSprite", prevSelectSprite);
}

void SwitchedSprite::Describe(ClassBuilder& t) {
  t.Method("GetSpriteCount", &SwitchedSprite::GetSpriteCount)
      .Method("callSwitch", &SwitchedSprite::callSwitch)
      .Method("SwitchToPosition", &SwitchedSprite::SwitchToPosition)
      .Summary("Shows one picture of a list on the object's sprite renderer, by index.");
}
