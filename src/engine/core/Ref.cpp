/*
 * Stores the target's instance id, or 0 for none.
 */
#include "engine/core/Ref.h"

#include "engine/core/Object.h"

void RefBase::SetObject(const Object* object) { id_ = object ? object->instanceId() : 0; }
