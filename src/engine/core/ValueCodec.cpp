#include "engine/core/ValueCodec.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

using nlohmann::json;

namespace {
bool Fail(std::vector<ValueError>& errors, const std::string& pointer, const std::string& expected, const json& got) {
  errors.push_back({pointer, "expected " + expected + ", got " + ValueCodec::Describe(got)});
  return false;
}

bool ReadFloats(const json& j, float* out, std::size_t minCount, std::size_t maxCount) {
  if (!j.is_array() || j.size() < minCount || j.size() > maxCount) return false;
  for (std::size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) return false;
    out[i] = j[i].get<float>();
  }
  return true;
}

json FloatJson(float v) {
  // Keep short decimal forms for readable answers (0.1f reads back as 0.1, not 0.100000001).
  double d = v;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7g", d);
  return json(std::strtod(buf, nullptr));
}
}  // namespace

std::string ValueCodec::Describe(const json& j) {
  std::string text = j.dump();
  if (text.size() > 40) text = text.substr(0, 37) + "...";
  return text;
}

std::string ValueCodec::Child(const std::string& pointer, const std::string& key) {
  std::string escaped;
  for (char c : key) {
    if (c == '~')
      escaped += "~0";
    else if (c == '/')
      escaped += "~1";
    else
      escaped += c;
  }
  return pointer + "/" + escaped;
}

std::string ValueCodec::Child(const std::string& pointer, std::size_t index) {
  return pointer + "/" + std::to_string(index);
}

json ValueCodec::ToJson(const TypeDesc& type, const void* value, RefResolver* refs) {
  switch (type.kind) {
    case ValueKind::Int:
      return *static_cast<const int*>(value);
    case ValueKind::Float:
      return FloatJson(*static_cast<const float*>(value));
    case ValueKind::Bool:
      return *static_cast<const bool*>(value);
    case ValueKind::String:
      return *static_cast<const std::string*>(value);
    case ValueKind::Vec2: {
      auto v = *static_cast<const Vec2*>(value);
      return json::array({FloatJson(v.x), FloatJson(v.y)});
    }
    case ValueKind::Vec3: {
      auto v = *static_cast<const Vec3*>(value);
      return json::array({FloatJson(v.x), FloatJson(v.y), FloatJson(v.z)});
    }
    case ValueKind::Color: {
      auto c = *static_cast<const Color*>(value);
      return json::array({FloatJson(c.r), FloatJson(c.g), FloatJson(c.b), FloatJson(c.a)});
    }
    case ValueKind::Curve: {
      json keys = json::array();
      for (auto& k : static_cast<const Curve*>(value)->keys())
        keys.push_back(
            json::array({FloatJson(k.time), FloatJson(k.value), FloatJson(k.inTangent), FloatJson(k.outTangent)}));
      return json{{"keys", keys}};
    }
    case ValueKind::Enum: {
      int v = type.getEnum(value);
      if (const EnumInfo* info = type.enumInfo())
        if (const std::string* n = info->NameOf(v)) return *n;
      return v;
    }
    case ValueKind::Ref: {
      const Object* o = static_cast<const RefBase*>(value)->GetObject();
      if (!o) return nullptr;
      return refs ? json(refs->PathOf(o)) : json(o->name());
    }
    case ValueKind::Record: {
      FieldCollector c;
      type.reflect(const_cast<void*>(value), c);
      json out = json::object();
      for (auto& f : c.fields) out[std::string(f.name)] = GetField(f, refs);
      return out;
    }
    case ValueKind::List: {
      json out = json::array();
      const TypeDesc* el = type.element();
      std::size_t n = type.size(value);
      for (std::size_t i = 0; i < n; ++i) out.push_back(ToJson(*el, type.at(const_cast<void*>(value), i), refs));
      return out;
    }
    case ValueKind::Json:
      return *static_cast<const json*>(value);
  }
  return nullptr;
}

bool ValueCodec::FromJson(const TypeDesc& type, void* value, const json& j, RefResolver* refs,
                          const std::string& pointer, std::vector<ValueError>& errors) {
  switch (type.kind) {
    case ValueKind::Int:
      if (j.is_number_integer() || j.is_number_unsigned()) {
        *static_cast<int*>(value) = j.get<int>();
        return true;
      }
      if (j.is_number_float() && std::floor(j.get<double>()) == j.get<double>()) {
        *static_cast<int*>(value) = static_cast<int>(j.get<double>());
        return true;
      }
      return Fail(errors, pointer, "an integer", j);
    case ValueKind::Float:
      if (!j.is_number()) return Fail(errors, pointer, "a number", j);
      *static_cast<float*>(value) = j.get<float>();
      return true;
    case ValueKind::Bool:
      if (!j.is_boolean()) return Fail(errors, pointer, "true or false", j);
      *static_cast<bool*>(value) = j.get<bool>();
      return true;
    case ValueKind::String:
      if (!j.is_string()) return Fail(errors, pointer, "a text", j);
      *static_cast<std::string*>(value) = j.get<std::string>();
      return true;
    case ValueKind::Vec2: {
      float f[3] = {0, 0, 0};
      if (!ReadFloats(j, f, 2, 3)) return Fail(errors, pointer, "[x, y]", j);
      *static_cast<Vec2*>(value) = {f[0], f[1]};
      return true;
    }
    case ValueKind::Vec3: {
      float f[3] = {0, 0, 0};
      if (!ReadFloats(j, f, 2, 3)) return Fail(errors, pointer, "[x, y] or [x, y, z]", j);
      *static_cast<Vec3*>(value) = {f[0], f[1], f[2]};
      return true;
    }
    case ValueKind::Color: {
      if (j.is_string()) {
        auto c = Color::FromHex(j.get<std::string>());
        if (!c) return Fail(errors, pointer, "a colour \"#rrggbb\" or \"#rrggbbaa\"", j);
        *static_cast<Color*>(value) = *c;
        return true;
      }
      float f[4] = {0, 0, 0, 1};
      if (!ReadFloats(j, f, 3, 4)) return Fail(errors, pointer, "a colour [r, g, b, a] or \"#rrggbb\"", j);
      *static_cast<Color*>(value) = {f[0], f[1], f[2], f[3]};
      return true;
    }
    case ValueKind::Curve: {
      if (!j.is_object() || !j.contains("keys") || !j["keys"].is_array())
        return Fail(errors, pointer, "a curve {\"keys\": [[t, v], ...]}", j);
      std::vector<CurveKey> keys;
      const json& arr = j["keys"];
      for (std::size_t i = 0; i < arr.size(); ++i) {
        float f[4] = {0, 0, 0, 0};
        if (!ReadFloats(arr[i], f, 2, 4) || arr[i].size() == 3)
          return Fail(errors, Child(Child(pointer, "keys"), i), "a key [t, v] or [t, v, inTangent, outTangent]",
                      arr[i]);
        keys.push_back({f[0], f[1], f[2], f[3]});
      }
      static_cast<Curve*>(value)->SetKeys(std::move(keys));
      return true;
    }
    case ValueKind::Enum: {
      const EnumInfo* info = type.enumInfo();
      if (j.is_number_integer()) {
        int v = j.get<int>();
        if (info && !info->NameOf(v)) {
          errors.push_back({pointer, "no value " + std::to_string(v) + " in " + info->name});
          return false;
        }
        type.setEnum(value, v);
        return true;
      }
      if (j.is_string() && info) {
        if (auto v = info->ValueOf(j.get<std::string>())) {
          type.setEnum(value, *v);
          return true;
        }
        std::string names;
        for (auto& [n, v] : info->values) names += (names.empty() ? "" : ", ") + n;
        errors.push_back({pointer, "unknown " + info->name + " " + Describe(j) + " (one of: " + names + ")"});
        return false;
      }
      return Fail(errors, pointer, "a name of " + type.name, j);
    }
    case ValueKind::Ref: {
      auto* ref = static_cast<RefBase*>(value);
      if (j.is_null()) {
        ref->SetObject(nullptr);
        return true;
      }
      if (!j.is_string()) return Fail(errors, pointer, "a reference \"#id\" or null", j);
      if (!refs) {
        errors.push_back({pointer, "references cannot be resolved here"});
        return false;
      }
      std::string error;
      Object* o = refs->Resolve(j.get<std::string>(), error);
      if (!o) {
        errors.push_back({pointer, error.empty() ? "reference " + Describe(j) + " does not resolve" : error});
        return false;
      }
      // A component field may name the object that holds the component, and the other way round.
      if (!type.accepts(o)) {
        if (auto* go = dynamic_cast<GameObject*>(o)) {
          for (auto& c : go->components())
            if (type.accepts(c.get())) {
              o = c.get();
              break;
            }
        } else if (auto* comp = dynamic_cast<Component*>(o); comp && type.refToGameObject) {
          o = &comp->gameObject();
        }
      }
      if (!type.accepts(o)) {
        errors.push_back(
            {pointer, "reference " + Describe(j) + " is not a " + type.name.substr(4, type.name.size() - 5)});
        return false;
      }
      ref->SetObject(o);
      return true;
    }
    case ValueKind::Record: {
      if (!j.is_object()) return Fail(errors, pointer, "an object of " + type.name, j);
      FieldCollector c;
      type.reflect(value, c);
      return DecodeFields(c.fields, j, refs, pointer, errors);
    }
    case ValueKind::List: {
      if (!j.is_array()) return Fail(errors, pointer, "a list", j);
      const TypeDesc* el = type.element();
      type.resize(value, j.size());
      bool ok = true;
      for (std::size_t i = 0; i < j.size(); ++i)
        ok = FromJson(*el, type.at(value, i), j[i], refs, Child(pointer, i), errors) && ok;
      return ok;
    }
    case ValueKind::Json:
      if (j.is_structured() || j.is_binary())
        return Fail(errors, pointer, "a number, true or false, a text or null", j);
      *static_cast<json*>(value) = j;
      return true;
  }
  return false;
}

json ValueCodec::GetField(const FieldAccess& f, RefResolver* refs) {
  if (f.ptr) return ToJson(*f.type, f.ptr, refs);
  std::shared_ptr<void> temp = f.type->make();
  f.get(temp.get());
  return ToJson(*f.type, temp.get(), refs);
}

bool ValueCodec::SetField(const FieldAccess& f, const json& j, RefResolver* refs, const std::string& pointer,
                          std::vector<ValueError>& errors) {
  if (f.ptr) return FromJson(*f.type, f.ptr, j, refs, pointer, errors);
  std::shared_ptr<void> temp = f.type->make();
  f.get(temp.get());
  if (!FromJson(*f.type, temp.get(), j, refs, pointer, errors)) return false;
  f.set(temp.get());
  return true;
}

bool ValueCodec::DecodeFields(const std::vector<FieldAccess>& fields, const json& object, RefResolver* refs,
                              const std::string& pointer, std::vector<ValueError>& errors,
                              const std::vector<std::string>& ignoredKeys) {
  bool ok = true;
  for (auto it = object.begin(); it != object.end(); ++it) {
    const std::string& key = it.key();
    if (std::find(ignoredKeys.begin(), ignoredKeys.end(), key) != ignoredKeys.end()) continue;
    const FieldAccess* field = nullptr;
    for (auto& f : fields)
      if (f.name == key) field = &f;
    if (!field) {
      errors.push_back({Child(pointer, key), "unknown field \"" + key + "\""});
      ok = false;
      continue;
    }
    ok = SetField(*field, it.value(), refs, Child(pointer, key), errors) && ok;
  }
  return ok;
}

void ValueCodec::RemapRefs(const TypeDesc& type, void* value,
                           const std::function<const Object*(const Object*)>& remap) {
  switch (type.kind) {
    case ValueKind::Ref: {
      auto* ref = static_cast<RefBase*>(value);
      if (const Object* o = ref->GetObject()) ref->SetObject(remap(o));
      return;
    }
    case ValueKind::Record: {
      FieldCollector c;
      type.reflect(value, c);
      for (auto& f : c.fields) {
        if (f.ptr) {
          RemapRefs(*f.type, f.ptr, remap);
        } else {
          std::shared_ptr<void> temp = f.type->make();
          f.get(temp.get());
          RemapRefs(*f.type, temp.get(), remap);
          f.set(temp.get());
        }
      }
      return;
    }
    case ValueKind::List: {
      const TypeDesc* el = type.element();
      if (el->kind != ValueKind::Ref && el->kind != ValueKind::Record && el->kind != ValueKind::List) return;
      std::size_t n = type.size(value);
      for (std::size_t i = 0; i < n; ++i) RemapRefs(*el, type.at(value, i), remap);
      return;
    }
    default:
      return;
  }
}

void ValueCodec::CopyValue(const TypeDesc& type, void* dst, const void* src,
                           const std::function<const Object*(const Object*)>& remap) {
  type.copy(dst, src);
  RemapRefs(type, dst, remap);
}

void ValueCodec::CopyField(const FieldAccess& dst, const FieldAccess& src,
                           const std::function<const Object*(const Object*)>& remap) {
  std::shared_ptr<void> temp;
  const void* from = src.ptr;
  if (!from) {
    temp = src.type->make();
    src.get(temp.get());
    from = temp.get();
  }
  if (dst.ptr) {
    CopyValue(*dst.type, dst.ptr, from, remap);
    return;
  }
  std::shared_ptr<void> out = dst.type->make();
  CopyValue(*dst.type, out.get(), from, remap);
  dst.set(out.get());
}
