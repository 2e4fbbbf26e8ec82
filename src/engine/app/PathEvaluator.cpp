/*
 * Follows a text path to a typed place in memory and reads or writes the value there as JSON. Get,
 * Set and FixedPlace all begin with Locate, which finds the starting object or static and lets
 * Step follow the dotted segments one after another. A Location carries the state of that walk:
 * the current object, or the type and address of a value, along with temporaries for properties
 * and the commits that hand them back. Set runs the commits once the new value is in place; the
 * readers drop them.
 */
#include "engine/app/PathEvaluator.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/ValueCodec.h"

using nlohmann::json;

namespace {
// The result always has at least one entry: an empty text gives one empty segment. Locate relies
// on this when it takes segments[0].
std::vector<std::string> SplitFields(const std::string& text) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : text) {
    if (c == '.') {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  out.push_back(cur);
  return out;
}

/// "name[2][0]" -> "name", {2, 0}
bool SplitIndexes(const std::string& segment, std::string& name, std::vector<std::size_t>& indexes) {
  auto open = segment.find('[');
  name = segment.substr(0, open);
  while (open != std::string::npos) {
    auto close = segment.find(']', open);
    if (close == std::string::npos) return false;
    try {
      // stol throws when the text does not begin with a number or the number does not fit a long;
      // both end as a bad index.
      long v = std::stol(segment.substr(open + 1, close - open - 1));
      if (v < 0) return false;
      indexes.push_back(static_cast<std::size_t>(v));
    } catch (...) {
      return false;
    }
    open = segment.find('[', close);
  }
  return true;
}
}  // namespace

// Builds the list anew on each call: a set written out here for a GameObject, whatever Reflect
// reports for a component, nothing for other objects. The accessors capture raw pointers, so the
// list must not outlive the object.
std::vector<FieldAccess> PathEvaluator::ObjectFields(Object& object) {
  FieldCollector c;
  if (auto* go = dynamic_cast<GameObject*>(&object)) {
    c.Property<std::string>(
        "name", [go] { return go->name(); }, [go](const std::string& v) { go->SetName(v); });
    c.Property<std::string>(
        "tag", [go] { return go->tag(); }, [go](const std::string& v) { go->SetTag(v); });
    c.Property<int>(
        "layer", [go] { return go->layer; }, [go](int v) { go->layer = v; });
    c.Property<bool>(
        "active", [go] { return go->activeSelf(); }, [go](bool v) { go->SetActive(v); });
    // The setter ignores its argument, so a Set on this field changes nothing.
    c.Property<bool>(
        "activeInHierarchy", [go] { return go->activeInHierarchy(); }, [](bool) {});
    Transform* t = &go->transform();
    c.Property<Vec3>(
        "position", [t] { return t->position(); }, [t](Vec3 v) { t->SetPosition(v); });
    c.Property<Vec3>(
        "localPosition", [t] { return t->localPosition; }, [t](Vec3 v) { t->localPosition = v; });
    c.Property<float>(
        "rotation", [t] { return t->rotation(); }, [t](float v) { t->SetRotation(v); });
    c.Property<Vec3>(
        "localScale", [t] { return t->localScale; }, [t](Vec3 v) { t->localScale = v; });
  } else if (auto* comp = dynamic_cast<Component*>(&object)) {
    comp->Reflect(c);
  }
  return c.fields;
}

Object* PathEvaluator::ResolveObject(const std::string& path, std::string& error) {
  return paths_.Resolve(path, error);
}

// Moves the location onto a field. One with an address is used in place. A property has only a
// getter and a setter, so its value is fetched into a temporary for the later steps to work on,
// and a commit is queued to hand it back.
bool PathEvaluator::EnterField(Location& loc, const FieldAccess& field) {
  loc.type = field.type;
  loc.object = nullptr;
  loc.range = field.range;
  if (field.ptr) {
    loc.ptr = field.ptr;
    return true;
  }
  // From here on the address lies in a temporary that dies with the Location, so it must not be
  // kept.
  loc.fixed = false;
  std::shared_ptr<void> temp = field.type->make();
  field.get(temp.get());
  // Copied because the field list the caller searched may be gone by the time the commit runs.
  auto setter = field.set;
  void* raw = temp.get();
  loc.commits.push_back([setter, raw] { setter(raw); });
  // The commit and loc.ptr hold only the raw address; this entry keeps the memory alive for them.
  loc.holders.push_back(std::move(temp));
  loc.ptr = raw;
  return true;
}

// Follows one segment, first the name and then its indexes. The name is looked up in an object or
// a record; a reference is first swapped for the object it points to.
bool PathEvaluator::Step(Location& loc, const std::string& segment, std::string& error) {
  std::string name;
  std::vector<std::size_t> indexes;
  if (!SplitIndexes(segment, name, indexes)) {
    error = "bad index in \"" + segment + "\"";
    return false;
  }
  // A reference value is followed to its object.
  if (!loc.object && loc.type && loc.type->kind == ValueKind::Ref) {
    loc.fixed = false;
    loc.object = static_cast<RefBase*>(loc.ptr)->GetObject();
    if (!loc.object) {
      error = "the reference before \"" + name + "\" is empty";
      return false;
    }
  }
  if (loc.object) {
    // These two names are answered before the component's own fields, so they hide fields of the
    // same name. They leave loc.object set, so a path may end here or go on from the new object.
    if (auto* comp = dynamic_cast<Component*>(loc.object); comp && name == "gameObject") {
      loc.object = &comp->gameObject();
    } else if (auto* comp2 = dynamic_cast<Component*>(loc.object); comp2 && name == "transform") {
      loc.object = &comp2->transform();
    } else {
      auto fields = ObjectFields(*loc.object);
      const FieldAccess* found = nullptr;
      // The loop runs to the end, so of two fields with one name the last counts.
      for (auto& f : fields)
        if (f.name == name) found = &f;
      if (!found) {
        error = "\"" + loc.object->name() + "\" has no field \"" + name + "\"";
        return false;
      }
      EnterField(loc, *found);
    }
  } else if (loc.type && loc.type->kind == ValueKind::Record) {
    FieldCollector c;
    // Reflects the record at its present address. If that is a property's temporary, a change made
    // there reaches the object only through the queued commit.
    loc.type->reflect(loc.ptr, c);
    const FieldAccess* found = c.Find(name);
    if (!found) {
      error = loc.type->name + " has no field \"" + name + "\"";
      return false;
    }
    EnterField(loc, *found);
  } else {
    error = "\"" + name + "\": the value before it has no fields";
    return false;
  }
  for (std::size_t index : indexes) {
    loc.fixed = false;
    if (loc.object || !loc.type || loc.type->kind != ValueKind::List) {
      error = "\"" + name + "\" is not a list";
      return false;
    }
    std::size_t n = loc.type->size(loc.ptr);
    if (index >= n) {
      error = "index " + std::to_string(index) + " is outside \"" + name + "\" (" + std::to_string(n) + " items)";
      return false;
    }
    loc.ptr = loc.type->at(loc.ptr, index);
    loc.type = loc.type->element();
    // The range so far belonged to the field holding the list, not to its items, so it is cleared.
    loc.range = {};
  }
  return true;
}

// Fills loc from the start of the path, then steps through the rest. After a failure loc may be
// half filled and must be dropped.
bool PathEvaluator::Locate(const std::string& path, Location& loc, std::string& error) {
  if (path.empty()) {
    error = "empty path";
    return false;
  }
  std::vector<std::string> segments;
  if (path[0] != '#' && path[0] != '/' && path[0] != '@') {
    auto sep = path.find("::");
    if (sep == std::string::npos) {
      error = "a path starts with \"#\", \"/\", \"@\" or names a static as Type::field: \"" + path + "\"";
      return false;
    }
    const TypeInfo* info = TypeRegistry::Instance().Find(path.substr(0, sep));
    if (!info) {
      error = "no registered class \"" + path.substr(0, sep) + "\"";
      return false;
    }
    segments = SplitFields(path.substr(sep + 2));
    std::string first, dummy;
    std::vector<std::size_t> idx;
    SplitIndexes(segments[0], first, idx);
    if (!idx.empty()) loc.fixed = false;
    const StaticInfo* s = info->FindStatic(first);
    if (!s) {
      error = info->name + " has no static \"" + first + "\"";
      return false;
    }
    EnterField(loc, s->access);
    // Re-apply the first segment's indexes by stepping through them with an empty record name.
    for (std::size_t index : idx) {
      if (loc.type->kind != ValueKind::List || index >= loc.type->size(loc.ptr)) {
        error = "bad index in \"" + segments[0] + "\"";
        return false;
      }
      loc.ptr = loc.type->at(loc.ptr, index);
      loc.type = loc.type->element();
      loc.range = {};
    }
    // The static has used up the first segment, so stepping goes on with the second.
    segments.erase(segments.begin());
  } else {
    // The object part ends at the first '.'.
    auto dot = path.find('.');
    std::string objectPath = path.substr(0, dot);
    // A type or an id finds the same object while the tree stays; a name may be changed.
    if (path[0] == '/' || objectPath.find('/') != std::string::npos) loc.fixed = false;
    loc.object = paths_.Resolve(objectPath, error);
    if (!loc.object) return false;
    if (dot != std::string::npos) segments = SplitFields(path.substr(dot + 1));
  }
  for (auto& seg : segments)
    if (!Step(loc, seg, error)) return false;
  return true;
}

bool PathEvaluator::Get(const std::string& path, json& value, std::string& error) {
  Location loc;
  if (!Locate(path, loc, error)) return false;
  if (loc.object) {
    value = paths_.PathOf(loc.object);
    return true;
  }
  // loc has to live until the conversion is done, since its holders may own the memory being read.
  value = ValueCodec::ToJson(*loc.type, loc.ptr, &paths_);
  return true;
}

bool PathEvaluator::FixedPlace(const std::string& path, Place& place) {
  Location loc;
  std::string error;
  // A path that ends on an object reads as the object's path, made of names.
  if (!Locate(path, loc, error) || loc.object || !loc.fixed) return false;
  // With fixed still true no temporary was made on the way, so the address outlives loc.
  place = {loc.type, loc.ptr};
  return true;
}

bool PathEvaluator::Set(const std::string& path, const json& value, std::string& error) {
  Location loc;
  if (!Locate(path, loc, error)) return false;
  if (loc.object) {
    error = "\"" + path + "\" is an object, not a value";
    return false;
  }
  // Decoded aside, so that a value out of the field's range changes nothing.
  std::vector<ValueError> errors;
  std::shared_ptr<void> decoded = loc.type->make();
  // Starts from the current value, so whatever FromJson leaves untouched keeps its old content.
  loc.type->copy(decoded.get(), loc.ptr);
  if (!ValueCodec::FromJson(*loc.type, decoded.get(), value, &paths_, "", errors) ||
      !ValueCodec::CheckRange(*loc.type, decoded.get(), loc.range, "", errors)) {
    error = errors.front().message;
    return false;
  }
  loc.type->copy(loc.ptr, decoded.get());
  // Last commit first: when property b is read from inside property a, b's setter must write into
  // a's temporary before a's setter hands that to the object.
  for (auto it = loc.commits.rbegin(); it != loc.commits.rend(); ++it) (*it)();
  return true;
}
