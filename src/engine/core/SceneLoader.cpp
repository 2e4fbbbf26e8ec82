/*
 * Builds object trees from scene and prefab JSON in two passes. BuildObject walks the entries
 * recursively, creates objects and components, registers ids and queues a FieldTask for each
 * component entry. RunFieldTasks then decodes the component fields, so a reference may name an
 * object that stands later in the file. Errors are collected while the walk goes on, so one load
 * can report many of them. Tasks point into the parsed documents and the scopes, which must
 * therefore stay alive until the second pass is over.
 */
#include "engine/core/SceneLoader.h"

#include <cstdint>

#include "engine/core/ContentName.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonDocuments.h"
#include "engine/core/LayerNames.h"
#include "engine/core/Reflector.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/ValueCodec.h"

using nlohmann::json;

namespace {
// A key read by BuildObject, BuildPrefab or ApplyObjectFields must also stand here, or BuildObject
// reports it as unknown.
const char* const kObjectKeys[] = {"id",       "name",  "tag",        "layer",    "active", "position",
                                   "rotation", "scale", "components", "children", "prefab"};
}  // namespace

/// Ids of one file (or one prefab instance); references look here first, then outwards.
struct SceneLoader::Scope final : RefResolver {
  std::unordered_map<std::string, GameObject*> ids;
  // For a prefab instance, the scope of the file or prefab that places it; null for the outermost
  // scope.
  Scope* outer = nullptr;

  // The nearest scope wins, so a prefab's own id hides the same id outside. The search goes
  // outwards only: a scene cannot reach ids inside a prefab it places, but can go through the
  // instance's id and a descendant path.
  GameObject* FindId(const std::string& id) const {
    for (const Scope* s = this; s; s = s->outer)
      if (auto it = s->ids.find(id); it != s->ids.end()) return it->second;
    return nullptr;
  }

  // Reads "#ID", "#ID/PATH", "#ID:TYPE" or "#ID/PATH:TYPE". The type is cut off first, then the id
  // at the first slash: "#door/frame/hinge:Motor" gives type "Motor", id "door" and descendant
  // path "frame/hinge". Without a type the result is the object itself, otherwise one of its
  // components. On failure it returns null and sets the error text.
  Object* Resolve(const std::string& path, std::string& error) override {
    if (path.empty() || path[0] != '#') {
      error = "a reference must start with \"#\": \"" + path + "\"";
      return nullptr;
    }
    std::string rest = path.substr(1);
    std::string typeName;
    if (auto colon = rest.find(':'); colon != std::string::npos) {
      typeName = rest.substr(colon + 1);
      rest = rest.substr(0, colon);
    }
    std::string id = rest;
    std::string sub;
    if (auto slash = rest.find('/'); slash != std::string::npos) {
      id = rest.substr(0, slash);
      sub = rest.substr(slash + 1);
    }
    GameObject* obj = FindId(id);
    if (!obj) {
      error = "reference \"" + path + "\": no object with id \"" + id + "\"";
      return nullptr;
    }
    if (!sub.empty()) {
      Transform* t = obj->transform().Find(sub);
      if (!t) {
        error = "reference \"" + path + "\": \"" + id + "\" has no descendant \"" + sub + "\"";
        return nullptr;
      }
      obj = &t->gameObject();
    }
    if (typeName.empty()) return obj;
    for (auto& c : obj->components()) {
      const TypeInfo* info = c->typeInfo();
      // Matches the registered name exactly, so naming a base class does not find a derived
      // component; the first match wins.
      if (info && info->name == typeName) return c.get();
    }
    error = "reference \"" + path + "\": the object has no " + typeName;
    return nullptr;
  }

  std::string PathOf(const Object* o) override { return o ? o->name() : std::string(); }
};

// One component entry whose fields are still to be decoded. The entry points into a document held
// by documents_ and the scope into scopes_, so neither may be dropped before RunFieldTasks. File
// and pointer say where errors are reported.
struct SceneLoader::FieldTask {
  Component* component;
  const json* entry;
  std::string file;
  std::string pointer;
  Scope* scope;
};

SceneLoader::SceneLoader(std::filesystem::path contentDir) : contentDir_(std::move(contentDir)) {}
// Defined here because Scope and FieldTask are complete types only in this file.
SceneLoader::~SceneLoader() = default;

// Shortens a path for messages, relative to the parent of the content folder: with content in
// /game/content, the file /game/content/prefabs/a.json shows as content/prefabs/a.json. A file
// outside that parent keeps the path it was given.
std::string SceneLoader::Shown(const std::filesystem::path& file) const {
  std::error_code ec;
  auto rel = std::filesystem::relative(file, contentDir_.parent_path(), ec);
  if (!ec && !rel.empty() && rel.native().rfind("..", 0) != 0) return rel.string();
  return file.string();
}

void SceneLoader::Error(const std::string& file, const std::string& pointer, const std::string& message) {
  errors_.push_back(file + ": " + (pointer.empty() ? "" : pointer + ": ") + message);
}

// Returns a pointer into documents_, which keeps the document alive for the queued tasks; a prefab
// placed many times is looked up there again. A failed read is reported and not stored, so a later
// call tries again.
const json* SceneLoader::LoadJson(const std::filesystem::path& file, const std::string& shownName) {
  std::string key = file.string();
  if (auto it = documents_.find(key); it != documents_.end()) return it->second.get();
  std::string error;
  std::shared_ptr<const json> doc = JsonDocuments::Read(file, error);
  if (!doc) {
    Error(shownName, "", error);
    return nullptr;
  }
  return (documents_[key] = std::move(doc)).get();
}

// Fills roots with the finished objects and leaves attaching them to the scene to the caller. It
// is all or nothing for the objects: one error anywhere empties roots and returns false. The
// scene's name may have been set by then.
bool SceneLoader::Build(const std::filesystem::path& file, Scene& scene,
                        std::vector<std::unique_ptr<GameObject>>& roots, std::vector<std::string>& errors) {
  errors_.clear();
  tasks_.clear();
  std::string shown = Shown(file);
  const json* doc = LoadJson(file, shown);
  if (doc) {
    if (!doc->is_object()) {
      Error(shown, "", "expected a scene object {\"scene\": NAME, \"objects\": [...]}");
    } else {
      // Unknown keys are errors, so a misspelt "objects" is reported instead of giving an empty
      // scene.
      for (auto it = doc->begin(); it != doc->end(); ++it)
        if (it.key() != "scene" && it.key() != "objects")
          Error(shown, "/" + it.key(), "unknown field \"" + it.key() + "\"");
      if (doc->contains("scene")) {
        if ((*doc)["scene"].is_string())
          scene.name = (*doc)["scene"].get<std::string>();
        else
          Error(shown, "/scene", "expected a text, got " + ValueCodec::Describe((*doc)["scene"]));
      }
      // Held by pointer, so references to a scope stay valid while prefabs push more of them.
      scopes_.push_back(std::make_unique<Scope>());
      Scope& scope = *scopes_.back();
      if (doc->contains("objects")) {
        const json& objects = (*doc)["objects"];
        if (!objects.is_array()) {
          Error(shown, "/objects", "expected a list of objects");
        } else {
          for (std::size_t i = 0; i < objects.size(); ++i)
            if (auto obj = BuildObject(objects[i], shown, "/objects/" + std::to_string(i), scope, 0, 0))
              roots.push_back(std::move(obj));
        }
      }
      // Runs after the whole tree exists, when all ids are registered.
      RunFieldTasks();
    }
  }
  errors = errors_;
  if (!errors_.empty()) roots.clear();
  // Tasks hold raw pointers to components and scopes, so none may outlive this build.
  tasks_.clear();
  scopes_.clear();
  return errors_.empty();
}

// Builds the file as a real load would and throws the objects away. An object with neither "scene"
// nor "objects" counts as a prefab; anything else goes through Build, which reports a wrong shape.
bool SceneLoader::Check(const std::filesystem::path& file, std::vector<std::string>& errors) {
  std::string shown = Shown(file);
  const json* doc = LoadJson(file, shown);
  if (!doc) {
    errors = errors_;
    return false;
  }
  if (doc->is_object() && !doc->contains("objects") && !doc->contains("scene")) {
    // A prefab: one object entry.
    errors_.clear();
    tasks_.clear();
    scopes_.push_back(std::make_unique<Scope>());
    auto obj = BuildObject(*doc, shown, "", *scopes_.back(), 0, 0);
    RunFieldTasks();
    errors = errors_;
    tasks_.clear();
    scopes_.clear();
    return errors_.empty();
  }
  Scene scratch(file.stem().string());
  std::vector<std::unique_ptr<GameObject>> roots;
  return Build(file, scratch, roots, errors);
}

// Wraps the name in an entry such as {"prefab": "crate"}, so the name checks and depth limits of
// placed prefabs apply here too. Returns null if there was any error, even when the object itself
// could be built.
std::unique_ptr<GameObject> SceneLoader::BuildPrefabObject(const std::string& prefabName,
                                                           std::vector<std::string>& errors) {
  errors_.clear();
  tasks_.clear();
  const json entry = {{"prefab", prefabName}};
  scopes_.push_back(std::make_unique<Scope>());
  std::unique_ptr<GameObject> obj = BuildObject(entry, "prefab \"" + prefabName + "\"", "", *scopes_.back(), 0, 0);
  RunFieldTasks();
  errors = errors_;
  tasks_.clear();
  scopes_.clear();
  if (!errors_.empty()) obj.reset();
  return obj;
}

// Returns null when the entry is no object, nests too deep or names a prefab that cannot be built.
// Other mistakes are recorded and the object is still returned, so that its remaining fields and
// children get checked too.
std::unique_ptr<GameObject> SceneLoader::BuildObject(const json& entry, const std::string& file,
                                                     const std::string& pointer, Scope& scope, int prefabDepth,
                                                     int level) {
  if (!entry.is_object()) {
    Error(file, pointer, "expected an object entry, got " + ValueCodec::Describe(entry));
    return nullptr;
  }
  // Bounds the recursion. The level counts nesting within one file and starts again at 0 inside a
  // prefab, where prefabDepth takes over as the limit.
  if (level >= kMaxObjectDepth) {
    Error(file, pointer, "objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
    return nullptr;
  }
  for (auto it = entry.begin(); it != entry.end(); ++it) {
    bool known = false;
    for (const char* k : kObjectKeys) known = known || it.key() == k;
    if (!known) Error(file, ValueCodec::Child(pointer, it.key()), "unknown field \"" + it.key() + "\"");
  }
  std::unique_ptr<GameObject> obj;
  if (entry.contains("prefab")) {
    obj = BuildPrefab(entry, file, pointer, scope, prefabDepth);
    if (!obj) return nullptr;
  } else {
    obj = std::make_unique<GameObject>("GameObject");
  }
  // The prefab has already applied its own fields, so those of the placing entry come second and
  // win.
  ApplyObjectFields(*obj, entry, file, pointer, scope, entry.contains("prefab"), prefabDepth, level);
  return obj;
}

// Reads the named file and builds its single object entry. That entry may itself have a "prefab"
// key, so one prefab can be based on another.
std::unique_ptr<GameObject> SceneLoader::BuildPrefab(const json& entry, const std::string& file,
                                                     const std::string& pointer, Scope& scope, int prefabDepth) {
  const json& name = entry["prefab"];
  if (!name.is_string()) {
    Error(file, pointer + "/prefab", "expected a prefab name, got " + ValueCodec::Describe(name));
    return nullptr;
  }
  // A prefab is a file under prefabs/, named as sprites are: never a path that leaves the folder.
  if (!ContentName::IsSafe(name.get<std::string>())) {
    Error(file, pointer + "/prefab", "expected the name of a file under prefabs/, got " + ValueCodec::Describe(name));
    return nullptr;
  }
  // A prefab that contains itself would otherwise recurse without end: its depth goes 0, 1, 2 and
  // so on until this limit stops it.
  if (prefabDepth >= kMaxPrefabDepth) {
    Error(file, pointer + "/prefab",
          "prefabs nest deeper than " + std::to_string(kMaxPrefabDepth) + " levels (a prefab that contains itself?)");
    return nullptr;
  }
  std::filesystem::path prefabFile = contentDir_ / "prefabs" / (name.get<std::string>() + ".json");
  std::string shown = Shown(prefabFile);
  std::error_code ec;
  // Tested before reading, so that a missing prefab is reported at the entry that names it and not
  // in the missing file.
  if (!std::filesystem::is_regular_file(prefabFile, ec)) {
    Error(file, pointer + "/prefab", "no prefab \"" + name.get<std::string>() + "\" (" + shown + ")");
    return nullptr;
  }
  const json* doc = LoadJson(prefabFile, shown);
  if (!doc) return nullptr;
  // A scope per instance lets the same prefab be placed twice without its ids clashing.
  scopes_.push_back(std::make_unique<Scope>());
  Scope& inner = *scopes_.back();
  inner.outer = &scope;
  return BuildObject(*doc, shown, "", inner, prefabDepth + 1, 0);
}

// Applies the keys that are present; absent ones keep the default or the prefab's value.
// Components and children go through the same scope, so ids are shared by the whole file and must
// be unique in it.
void SceneLoader::ApplyObjectFields(GameObject& obj, const json& entry, const std::string& file,
                                    const std::string& pointer, Scope& scope, bool fromPrefab, int prefabDepth,
                                    int level) {
  std::vector<ValueError> errs;
  const JsonPointer here(pointer);
  // Moves the collected codec errors to the loader and empties the list, so that the next field
  // does not report them again.
  auto fail = [&] {
    for (auto& e : errs) Error(file, e.pointer, e.message);
    errs.clear();
  };
  if (entry.contains("id")) {
    const json& id = entry["id"];
    if (!id.is_string() || id.get<std::string>().empty()) {
      Error(file, pointer + "/id", "expected a non-empty text, got " + ValueCodec::Describe(id));
    } else {
      std::string text = id.get<std::string>();
      if (scope.ids.contains(text)) Error(file, pointer + "/id", "the id \"" + text + "\" is used twice");
      // For a prefab entry this is the placing file's scope. The instance's root may thus have one
      // id inside the prefab and another outside, and sceneId ends up as the outer one.
      scope.ids[text] = &obj;
      obj.sceneId = text;
    }
  }
  if (entry.contains("name")) {
    std::string n;
    if (ValueCodec::FromJson(TypeOf<std::string>(), &n, entry["name"], nullptr, JsonPointer(here, "name"), errs))
      obj.SetName(n);
    fail();
  }
  if (entry.contains("tag")) {
    std::string t;
    if (ValueCodec::FromJson(TypeOf<std::string>(), &t, entry["tag"], nullptr, JsonPointer(here, "tag"), errs))
      obj.SetTag(t);
    fail();
  }
  if (entry.contains("layer")) {
    const json& l = entry["layer"];
    if (l.is_string()) {
      if (auto n = LayerNames::NameToLayer(l.get<std::string>()))
        obj.layer = *n;
      else
        Error(file, pointer + "/layer", "unknown layer " + ValueCodec::Describe(l));
    } else if (l.is_number_integer() && l.get<std::int64_t>() >= 0 && l.get<std::int64_t>() < 32) {
      // The range was tested on 64 bits: 4294967296 cut to an int first would have passed as layer
      // 0.
      obj.layer = static_cast<int>(l.get<std::int64_t>());
    } else {
      Error(file, pointer + "/layer", "expected a layer 0..31 or a layer name, got " + ValueCodec::Describe(l));
    }
  }
  if (entry.contains("active")) {
    bool a = true;
    if (ValueCodec::FromJson(TypeOf<bool>(), &a, entry["active"], nullptr, JsonPointer(here, "active"), errs))
      obj.SetActive(a);  // not attached yet: no notifications
    fail();
  }
  ApplyTransform(obj, entry, pointer, errs);
  fail();
  if (entry.contains("components"))
    AddComponents(obj, entry["components"], file, pointer + "/components", scope, fromPrefab);
  if (entry.contains("children")) {
    const json& children = entry["children"];
    if (!children.is_array()) {
      Error(file, pointer + "/children", "expected a list of objects");
    } else {
      // On a prefab entry these children are added to those the prefab built; they do not override
      // them.
      for (std::size_t i = 0; i < children.size(); ++i)
        if (auto child = BuildObject(children[i], file, pointer + "/children/" + std::to_string(i), scope, prefabDepth,
                                     level + 1))
          obj.AttachChild(std::move(child));
    }
  }
}

void SceneLoader::ApplyTransform(GameObject& obj, const json& entry, const std::string& pointer,
                                 std::vector<ValueError>& errs) {
  // Numbers go through the codec, which keeps them within the world's bounds.
  Transform& t = obj.transform();
  const JsonPointer here(pointer);
  if (entry.contains("position"))
    ValueCodec::FromJson(TypeOf<Vec3>(), &t.localPosition, entry["position"], nullptr, JsonPointer(here, "position"),
                         errs);
  // A number is the rotation about z; a number or a pair is a scale (z stays 1 for a pair).
  if (entry.contains("rotation")) {
    // 90 becomes [0, 0, 90]; any other value goes to the codec as written, which reports a wrong
    // shape.
    const json& r = entry["rotation"];
    ValueCodec::FromJson(TypeOf<Vec3>(), &t.localEulerAngles, r.is_number() ? json::array({0, 0, r}) : r, nullptr,
                         JsonPointer(here, "rotation"), errs);
  }
  if (entry.contains("scale")) {
    const json& s = entry["scale"];
    // 2 becomes [2, 2, 2] and [2, 3] becomes [2, 3, 1]. Other shapes pass unchanged for the codec
    // to judge.
    json full = s.is_number()                   ? json::array({s, s, s})
                : s.is_array() && s.size() == 2 ? json::array({s[0], s[1], 1})
                                                : s;
    ValueCodec::FromJson(TypeOf<Vec3>(), &t.localScale, full, nullptr, JsonPointer(here, "scale"), errs);
  }
}

// Creates or picks a component for each valid entry and queues its fields for later. On a prefab
// entry, components are matched by type in order: if the prefab has two of a type, the first entry
// of that type changes the first, the second changes the second, and a third adds a new one. A bad
// entry is reported and skipped.
void SceneLoader::AddComponents(GameObject& obj, const json& list, const std::string& file, const std::string& pointer,
                                Scope& scope, bool overridePrefab) {
  if (!list.is_array()) {
    Error(file, pointer, "expected a list of components");
    return;
  }
  std::vector<Component*> overridden;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const json& entry = list[i];
    std::string at = pointer + "/" + std::to_string(i);
    if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
      Error(file, at, "expected a component {\"type\": NAME, ...}");
      continue;
    }
    std::string typeName = entry["type"].get<std::string>();
    const TypeInfo* info = TypeRegistry::Instance().Find(typeName);
    if (!info || !info->isComponent()) {
      Error(file, at + "/type", "unknown component type \"" + typeName + "\"");
      continue;
    }
    Component* target = nullptr;
    // The transform always exists; with a prefab, an entry overrides the next component of its type.
    if (typeName == "Transform" || overridePrefab) {
      for (auto& c : obj.components()) {
        const TypeInfo* ci = c->typeInfo();
        if (ci == info && std::find(overridden.begin(), overridden.end(), c.get()) == overridden.end()) {
          target = c.get();
          break;
        }
      }
    }
    if (!target) target = obj.AddComponent(info->create());
    // New components are noted too, or the next entry of the same type would override the one just
    // added.
    overridden.push_back(target);
    // A prefab's entries are queued before those of the entry that places it. As tasks run in this
    // order, the placing entry's values are written last and win.
    tasks_.push_back({target, &entry, file, at, &scope});
  }
}

bool SceneLoader::RunFieldTasks() {
  FieldCollector fields;  // one list for every component, so that it grows only a few times a load
  for (auto& task : tasks_) {
    fields.fields.clear();
    // Collects the addresses of the component's own fields, so decoding writes straight into the
    // component.
    task.component->Reflect(fields);
    std::vector<ValueError> errs;
    ValueCodec::DecodeFields(fields.fields, *task.entry, task.scope, task.pointer, errs, {"type"});
    for (auto& e : errs) Error(task.file, e.pointer, e.message);
    // Names are checked only when a checker is set; CheckNamesIn calls it without testing.
    if (nameCheck_) CheckNames(fields.fields, *task.entry, task.file, task.pointer);
  }
  return errors_.empty();
}

// Looks at keys present in the entry, so defaults are not checked, nor are a prefab's values at
// the place that uses it.
void SceneLoader::CheckNames(const std::vector<FieldAccess>& fields, const json& entry, const std::string& file,
                             const std::string& pointer) {
  // Follows the entry as written, so that every error names the place in this file.
  for (auto& f : fields)
    if (std::string key(f.name); entry.contains(key))
      CheckNamesIn(*f.type, f.names, entry[key], file, ValueCodec::Child(pointer, key));
}

// Walks a value along its type. A list hands its own name kind down to its elements, while a
// record's fields bring theirs. Values of the wrong shape are passed over, as decoding reports
// them.
void SceneLoader::CheckNamesIn(const TypeDesc& type, FieldNames names, const json& value, const std::string& file,
                               const std::string& pointer) {
  if (type.kind == ValueKind::String && names != FieldNames::Nothing && value.is_string()) {
    // The checker answers with the reason for a refusal, or an empty text when the name is
    // accepted.
    if (std::string why = nameCheck_(names, value.get<std::string>()); !why.empty()) Error(file, pointer, why);
  } else if (type.kind == ValueKind::List && value.is_array()) {
    for (std::size_t i = 0; i < value.size(); ++i)
      CheckNamesIn(*type.element(), names, value[i], file, ValueCodec::Child(pointer, i));
  } else if (type.kind == ValueKind::Record && value.is_object()) {
    // A temporary record, made to list the field names and types; the texts checked come from the
    // JSON.
    std::shared_ptr<void> record = type.make();
    FieldCollector inner;
    type.reflect(record.get(), inner);
    CheckNames(inner.fields, value, file, pointer);
  }
}
