/*
 * Forwards presses and releases on a separate press area to one gate column, which runs the drag
 * itself. Start registers both handlers and then looks for a column if none is set. The handlers
 * read the column at the moment of each signal, so a press while it is gone does nothing.
 */
#include "game/hazards/AppearedGateArea.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/TypeRegistry.h"
#include "game/hazards/ApearedGate.h"
#include "game/mechanisms/MoverPlaceHelper.h"

HOLESHOT_COMPONENT(AppearedGateArea);

void AppearedGateArea::Start() {
  if (MoverPlaceHelper* area = AreaObj.get()) {
    // The area may outlive its owner: the handlers hold a reference, never the owner itself.
    Ref<AppearedGateArea> self = this;
    area->RegisterMouseDownCallbacks(
        [self] {
          if (AppearedGateArea* owner = self.get()) owner->MouseDownSig();
        },
        [self] {
          if (AppearedGateArea* owner = self.get()) owner->MouseUpSig();
        });
  }
  // An assigned column takes precedence; the search only fills an empty reference, and may come
  // after the registration because no handler keeps the column.
  if (!Column) Column = Object::FindObjectOfType<ApearedGate>();
}

void AppearedGateArea::MouseDownSig() {
  if (ApearedGate* column = Column.get()) column->BeginDrag();
}

void AppearedGateArea::MouseUpSig() {
  if (ApearedGate* column = Column.get()) column->EndDrag();
}

void AppearedGateArea::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("AreaObj", AreaObj);
  r.Field("Column", Column);
}

void AppearedGateArea::Describe(ClassBuilder& t) {
  t.Method("MouseDownSig", &AppearedGateArea::MouseDownSig)
      .Method("MouseUpSig", &AppearedGateArea::MouseUpSig)
      .Summary("A press area that drags the level's gate columns up and down.");
}
