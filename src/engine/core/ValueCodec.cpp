/*
 * Converts reflected values to and from JSON, choosing the conversion by the kind in a TypeDesc.
 * ToJson and FromJson recurse through lists and records, and a record's fields go through GetField
 * and through DecodeFields with SetField, which also apply field ranges. Fields come in two forms,
 * those with a direct pointer and those with get and set functions, and the latter work on a
 * temporary value. Errors are gathered in a list with the place of each, rather than thrown. The
 * copying half duplicates values and redirects their references to the copied objects.
 */
#include "engine/core/ValueCodec.h"

#include <cfloat>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/WorldLimits.h"

using nlohmann::json;

namespace {
// Returns false so that a caller can report the error and leave in one statement.
bool Fail(std::vector<ValueError>& errors, const JsonPointer& pointer, const std::string& expected, const json& got) {
  errors.push_back({pointer.str(), "expected " + expected + ", got " + ValueCodec::Describe(got)});
  return false;
}

/// Numbers of one array, each within ±limit; false for another shape or a number beyond the limit.
bool ReadFloats(const json& j, float* out, std::size_t minCount, std::size_t maxCount, double limit = FLT_MAX) {
  if (!j.is_array() || j.size() < minCount || j.size() > maxCount) return false;
  // Numbers are stored as they are read, so a failure midway leaves the earlier ones in out.
  // Callers therefore pass a scratch array, not the value itself.
  for (const json& n : j) {
    if (!n.is_number()) return false;
    double d = n.get<double>();
    // Written as a negated comparison so that NaN, for which every such comparison is false, is
    // refused too. The check also has to precede the cast, since converting a double beyond a
    // float's range is undefined.
    if (!(std::fabs(d) <= limit)) return false;
    *out++ = static_cast<float>(d);
  }
  return true;
}

/// "a Linker", "an AudioCollection", "one of A, B".
std::string RefClassesText(const std::string& classes) {
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  if (classes.rfind("one of ", 0) == 0) return classes;
  bool vowel = !classes.empty() && std::string_view("AEIOUaeiou").find(classes.front()) != std::string_view::npos;
  return (vowel ? "an " : "a ") + classes;
}

/// True for an array of the right length whose numbers are all numbers (whatever their size).
bool NumberArray(const json& j, std::size_t minCount, std::size_t maxCount) {
  if (!j.is_array() || j.size() < minCount || j.size() > maxCount) return false;
  for (auto& v : j)
    if (!v.is_number()) return false;
  return true;
}

bool ReadVector(const json& j, float* out, std::size_t minCount, std::size_t maxCount, const char* shape,
                const JsonPointer& pointer, std::vector<ValueError>& errors) {
  // The second look at the array only chooses the message: [1, "a"] is told the expected shape,
  // while an array of the right shape with a number that is too large is told the limits. Those
  // limits are written out in the text, so a change to WorldLimits::kMaxCoordinate needs one here
  // as well.
  if (ReadFloats(j, out, minCount, maxCount, WorldLimits::kMaxCoordinate)) return true;
  if (NumberArray(j, minCount, maxCount))
    return Fail(errors, pointer, std::string(shape) + " with numbers from -1000000 to 1000000", j);
  return Fail(errors, pointer, shape, j);
}

// Takes whole numbers in either notation, so 3 and 3.0 both give 3 while 3.5 is refused. On
// failure out keeps its old value.
bool ReadInt(const json& j, int& out) {
  constexpr auto kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
  // Unsigned comes first because is_number_integer is also true for unsigned numbers, and one
  // above the 64-bit signed maximum would turn negative in the signed branch and could slip
  // through.
  if (j.is_number_unsigned()) {
    if (j.get<std::uint64_t>() > static_cast<std::uint64_t>(kMax)) return false;
  } else if (j.is_number_integer()) {
    if (j.get<std::int64_t>() < kMin || j.get<std::int64_t>() > kMax) return false;
  } else {
    // Anything that is not a number becomes 0.5, which the whole-number test below refuses. NaN
    // fails that same test, and an infinity fails the range test.
    double d = j.is_number_float() ? j.get<double>() : 0.5;
    if (std::floor(d) != d || d < kMin || d > kMax) return false;
    out = static_cast<int>(d);
    return true;
  }
  out = static_cast<int>(j.get<std::int64_t>());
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

namespace {
constexpr std::size_t kDescribed = 40;

// The start of the value's text, written only as far as it is shown: a value nested deep or a
// long list costs no more than its first characters.
void Brief(const json& j, int depth, std::string& text) {
  // Text may run past kDescribed before writing stops, and that is how Describe tells a text cut
  // short from one of exactly 40 characters.
  if (text.size() > kDescribed) return;
  if (!j.is_structured()) {
    // With the replace handler, invalid UTF-8 is written as a replacement character. The default
    // handler would throw while an error message is being built.
    text += j.dump(-1, ' ', false, json::error_handler_t::replace);
    return;
  }
  bool array = j.is_array();
  text += array ? '[' : '{';
  // Bounds the recursion: the outermost value has depth 0, and a filled list or object at depth 8
  // is shown as [...] or {...} without being entered.
  if (depth >= 8 && !j.empty()) text += "...";
  bool first = true;
  for (auto it = j.begin(); depth < 8 && it != j.end() && text.size() <= kDescribed; ++it) {
    if (!first) text += ',';
    first = false;
    if (!array) text += json(it.key()).dump(-1, ' ', false, json::error_handler_t::replace) + ":";
    Brief(it.value(), depth + 1, text);
  }
  text += array ? ']' : '}';
}
}  // namespace

std::string ValueCodec::Describe(const json& j) {
  std::string text;
  Brief(j, 0, text);
  // A text of 40 characters stays whole; one of 41 or more becomes its first 37 and three dots, 40
  // again.
  if (text.size() > kDescribed) text = text.substr(0, kDescribed - 3) + "...";
  return text;
}

// Leaves out an infinite end: a minimum of minus infinity with a maximum of 5 reads "at most 5".
// At least one end should be finite, which CheckRange ensures by returning early for an unbounded
// range.
std::string ValueCodec::RangeText(const FieldRange& r) {
  auto text = [](double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.10g", v);
    return std::string(buf);
  };
  if (r.min == -std::numeric_limits<double>::infinity()) return "at most " + text(r.max);
  if (r.max == std::numeric_limits<double>::infinity()) return "at least " + text(r.min);
  return "from " + text(r.min) + " to " + text(r.max);
}

std::string ValueCodec::Child(const std::string& pointer, const std::string& key) {
  const JsonPointer parent(pointer);
  return JsonPointer(parent, key).str();
}

std::string ValueCodec::Child(const std::string& pointer, std::size_t index) {
  const JsonPointer parent(pointer);
  return JsonPointer(parent, index).str();
}

// The value pointer is cast without a check, so it must point at an object of exactly the C++ type
// that the descriptor stands for. The same holds for the other functions taking a TypeDesc and a
// void pointer.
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
      // Written as a number when there is no EnumInfo or it has no name for the value. FromJson
      // takes such a number back only when there is no EnumInfo.
      return v;
    }
    case ValueKind::Ref: {
      const Object* o = static_cast<const RefBase*>(value)->GetObject();
      if (!o) return nullptr;
      // Without a resolver only the name is written, and FromJson without a resolver accepts
      // nothing but null, so reading a reference back needs one.
      return refs ? json(refs->PathOf(o)) : json(o->name());
    }
    case ValueKind::Record: {
      // The reflect call takes a mutable pointer because it also serves decoding; here the
      // collected fields are only read.
      FieldCollector c;
      type.reflect(const_cast<void*>(value), c);
      json out = json::object();
      // When a field name occurs twice, the later field overwrites the earlier one, which agrees
      // with DecodeFields searching from the back.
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
                          const JsonPointer& pointer, std::vector<ValueError>& errors) {
  switch (type.kind) {
    case ValueKind::Int:
      if (ReadInt(j, *static_cast<int*>(value))) return true;
      // A number that fails here is fractional or too large, so the message gives the limits;
      // other JSON gets the shorter text.
      if (j.is_number()) return Fail(errors, pointer, "an integer from -2147483648 to 2147483647", j);
      return Fail(errors, pointer, "an integer", j);
    case ValueKind::Float:
      if (!j.is_number()) return Fail(errors, pointer, "a number", j);
      if (!(std::fabs(j.get<double>()) <= FLT_MAX)) return Fail(errors, pointer, "a number within a float's range", j);
      *static_cast<float*>(value) = static_cast<float>(j.get<double>());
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
      // Up to three numbers are accepted but two are kept, so [1, 2, 3] decodes to (1, 2).
      float f[3] = {0, 0, 0};
      if (!ReadVector(j, f, 2, 3, "[x, y]", pointer, errors)) return false;
      *static_cast<Vec2*>(value) = {f[0], f[1]};
      return true;
    }
    case ValueKind::Vec3: {
      // A missing z becomes 0 rather than keeping the old one: [1, 2] decodes to (1, 2, 0).
      float f[3] = {0, 0, 0};
      if (!ReadVector(j, f, 2, 3, "[x, y] or [x, y, z]", pointer, errors)) return false;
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
      // Alpha starts at 1, so [1, 0, 0] is opaque red. No limit is passed to ReadFloats, so
      // components above 1 are accepted.
      float f[4] = {0, 0, 0, 1};
      if (!ReadFloats(j, f, 3, 4)) return Fail(errors, pointer, "a colour [r, g, b, a] or \"#rrggbb\"", j);
      *static_cast<Color*>(value) = {f[0], f[1], f[2], f[3]};
      return true;
    }
    case ValueKind::Curve: {
      // The order of the tests matters: indexing a const JSON object with a key it lacks is
      // undefined, so contains has to come first.
      if (!j.is_object() || !j.contains("keys") || !j["keys"].is_array())
        return Fail(errors, pointer, "a curve {\"keys\": [[t, v], ...]}", j);
      // Keys are gathered aside and handed over together, so a bad key leaves the curve as it was.
      std::vector<CurveKey> keys;
      const json& arr = j["keys"];
      const JsonPointer keysAt(pointer, "keys");
      for (std::size_t i = 0; i < arr.size(); ++i) {
        // Tangents left out stay 0. Two or four numbers make a key; three are refused, since a
        // single tangent would be ambiguous.
        float f[4] = {0, 0, 0, 0};
        if (!ReadFloats(arr[i], f, 2, 4) || arr[i].size() == 3)
          return Fail(errors, JsonPointer(keysAt, i), "a key [t, v] or [t, v, inTangent, outTangent]", arr[i]);
        keys.push_back({f[0], f[1], f[2], f[3]});
      }
      static_cast<Curve*>(value)->SetKeys(std::move(keys));
      return true;
    }
    case ValueKind::Enum: {
      const EnumInfo* info = type.enumInfo();
      // Only JSON integers count as numeric enum values; 2.0 is a float and falls through to the
      // error at the end of this case. With an EnumInfo, the number must also be one that it
      // names.
      if (j.is_number_integer()) {
        int v = 0;
        if (!ReadInt(j, v) || (info && !info->NameOf(v))) {
          errors.push_back({pointer.str(), "no value " + Describe(j) + " in " + (info ? info->name : type.name)});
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
        errors.push_back({pointer.str(), "unknown " + info->name + " " + Describe(j) + " (one of: " + names + ")"});
        return false;
      }
      return Fail(errors, pointer, "a name of " + type.name, j);
    }
    case ValueKind::Ref: {
      auto* ref = static_cast<RefBase*>(value);
      // Null clears the reference and is handled before the resolver is asked for, so it works
      // without one.
      if (j.is_null()) {
        ref->SetObject(nullptr);
        return true;
      }
      if (!j.is_string()) return Fail(errors, pointer, "a reference \"#id\" or null", j);
      if (!refs) {
        errors.push_back({pointer.str(), "references cannot be resolved here"});
        return false;
      }
      std::string error;
      Object* o = refs->Resolve(j.get<std::string>(), error);
      if (!o) {
        errors.push_back({pointer.str(), error.empty() ? "reference " + Describe(j) + " does not resolve" : error});
        return false;
      }
      // A component field may name the object that holds the component, and the other way round.
      if (!type.accepts(o)) {
        // The first component that the type accepts is taken, in the object's component order. If
        // none fits, o stays the game object and the check below reports it.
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
        errors.push_back({pointer.str(), "reference " + Describe(j) + " is not " + RefClassesText(type.refClasses)});
        return false;
      }
      ref->SetObject(o);
      return true;
    }
    case ValueKind::Record: {
      if (!j.is_object()) return Fail(errors, pointer, "an object of " + type.name, j);
      FieldCollector c;
      // The collected fields lead into value itself, so fields that decode are stored even when
      // others fail.
      type.reflect(value, c);
      return DecodeFields(c.fields, j, refs, pointer, errors);
    }
    case ValueKind::List: {
      if (!j.is_array()) return Fail(errors, pointer, "a list", j);
      const TypeDesc* el = type.element();
      // The list takes its new length before any element is decoded, and elements that decode stay
      // even if others fail. A caller that needs the old list after an error has to decode into a
      // copy.
      type.resize(value, j.size());
      // The decoding call stands to the left of && so that it runs for each element. The other way
      // round, the first failure would skip the remaining elements and their errors would go
      // unreported.
      bool ok = true;
      for (std::size_t i = 0; i < j.size(); ++i)
        ok = FromJson(*el, type.at(value, i), j[i], refs, JsonPointer(pointer, i), errors) && ok;
      return ok;
    }
    case ValueKind::Json:
      // This kind holds single values only, so arrays, objects and binary data are refused.
      if (j.is_structured() || j.is_binary())
        return Fail(errors, pointer, "a number, true or false, a text or null", j);
      *static_cast<json*>(value) = j;
      return true;
  }
  return false;
}

// A field without a pointer is read through its getter into a temporary of its own type, which is
// then encoded like a stored one.
json ValueCodec::GetField(const FieldAccess& f, RefResolver* refs) {
  if (f.ptr) return ToJson(*f.type, f.ptr, refs);
  std::shared_ptr<void> temp = f.type->make();
  f.get(temp.get());
  return ToJson(*f.type, temp.get(), refs);
}

namespace {
/// Decodes a numeric field with a range aside on the stack, so that a value out of the range
/// leaves the field as it was.
template <class T>
bool SetWithinRange(const FieldAccess& f, const json& j, RefResolver* refs, const JsonPointer& pointer,
                    std::vector<ValueError>& errors) {
  // T has to be the C++ type behind the field's kind, and the field needs a pointer; the switch in
  // SetField sees to both.
  T value = *static_cast<const T*>(f.ptr);
  if (!ValueCodec::FromJson(*f.type, &value, j, refs, pointer, errors)) return false;
  if (!ValueCodec::CheckRange(*f.type, &value, f.range, pointer, errors)) return false;
  *static_cast<T*>(f.ptr) = value;
  return true;
}
}  // namespace

bool ValueCodec::SetField(const FieldAccess& f, const json& j, RefResolver* refs, const JsonPointer& pointer,
                          std::vector<ValueError>& errors) {
  // Decoding in place is left to fields without a range, because FromJson knows nothing of ranges
  // and would have stored the value before it could be checked.
  if (f.ptr && !f.range.bounded()) return FromJson(*f.type, f.ptr, j, refs, pointer, errors);
  if (f.ptr) {
    switch (f.type->kind) {
      case ValueKind::Int:
        return SetWithinRange<int>(f, j, refs, pointer, errors);
      case ValueKind::Float:
        return SetWithinRange<float>(f, j, refs, pointer, errors);
      case ValueKind::Vec2:
        return SetWithinRange<Vec2>(f, j, refs, pointer, errors);
      case ValueKind::Vec3:
        return SetWithinRange<Vec3>(f, j, refs, pointer, errors);
      default:
        break;
    }
  }
  // Decoded aside first, so that a value out of the field's range leaves the field as it was.
  std::shared_ptr<void> temp = f.type->make();
  // The temporary starts as the current value because the JSON may name only some fields of a
  // record. With {"a": 1}, the other fields keep their values when the temporary is written back.
  if (f.ptr)
    f.type->copy(temp.get(), f.ptr);
  else
    f.get(temp.get());
  // Both checks return before anything is written back, so a setter runs once, and only with a
  // value that has decoded completely.
  if (!FromJson(*f.type, temp.get(), j, refs, pointer, errors)) return false;
  if (!CheckRange(*f.type, temp.get(), f.range, pointer, errors)) return false;
  if (f.ptr)
    f.type->copy(f.ptr, temp.get());
  else
    f.set(temp.get());
  return true;
}

// Applies to numbers and vectors; for other kinds a range has no effect and the check passes.
bool ValueCodec::CheckRange(const TypeDesc& type, const void* value, const FieldRange& range,
                            const JsonPointer& pointer, std::vector<ValueError>& errors) {
  if (!range.bounded()) return true;
  double numbers[3] = {0, 0, 0};
  std::size_t count = 0;
  switch (type.kind) {
    case ValueKind::Int:
      numbers[count++] = static_cast<double>(*static_cast<const int*>(value));
      break;
    case ValueKind::Float:
      numbers[count++] = *static_cast<const float*>(value);
      break;
    case ValueKind::Vec2: {
      auto v = *static_cast<const Vec2*>(value);
      for (double n : {v.x, v.y}) numbers[count++] = n;
      break;
    }
    case ValueKind::Vec3: {
      auto v = *static_cast<const Vec3*>(value);
      for (double n : {v.x, v.y, v.z}) numbers[count++] = n;
      break;
    }
    default:
      return true;
  }
  // One error covers the whole value. With a range from 0 to 10, a Vec3 of (1, 20, 30) stops at 20
  // and reports "expected numbers from 0 to 10, got [1.0,20.0,30.0]".
  for (std::size_t i = 0; i < count; ++i)
    if (!range.Contains(numbers[i])) {
      errors.push_back({pointer.str(), "expected " + std::string(count == 1 ? "a number " : "numbers ") +
                                           RangeText(range) + ", got " + Describe(ToJson(type, value, nullptr))});
      return false;
    }
  return true;
}

// Walks the keys of the JSON, not the fields, so a field that is not mentioned keeps its value.
// The library's default object type sorts its keys, so setters run in key order, whatever the
// order in the source text. The caller must have made sure that the JSON is an object, since key()
// throws for an array.
bool ValueCodec::DecodeFields(const std::vector<FieldAccess>& fields, const json& object, RefResolver* refs,
                              const JsonPointer& pointer, std::vector<ValueError>& errors,
                              std::initializer_list<std::string_view> ignoredKeys) {
  bool ok = true;
  for (auto it = object.begin(); it != object.end(); ++it) {
    const std::string& key = it.key();
    if (std::find(ignoredKeys.begin(), ignoredKeys.end(), key) != ignoredKeys.end()) continue;
    // A name listed twice (a class that hides a field of its base) means the later field.
    const FieldAccess* field = nullptr;
    for (auto f = fields.rbegin(); f != fields.rend() && !field; ++f)
      if (f->name == key) field = &*f;
    const JsonPointer at(pointer, key);
    if (!field) {
      errors.push_back({at.str(), "unknown field \"" + key + "\""});
      ok = false;
      continue;
    }
    // SetField runs before ok is looked at, so later fields are still decoded after an error.
    ok = SetField(*field, it.value(), refs, at, errors) && ok;
  }
  return ok;
}

// The map has to hold the whole copied tree before this runs, because a reference to an object not
// yet in it keeps pointing at the original. SetObject is called without the accepts() test used in
// decoding, so each copy must be of a class that its original's references can hold.
void ValueCodec::RemapRefs(const TypeDesc& type, void* value, const CopyMap& copies) {
  switch (type.kind) {
    case ValueKind::Ref: {
      auto* ref = static_cast<RefBase*>(value);
      if (const Object* o = ref->GetObject()) {
        auto it = copies.find(o);
        if (it != copies.end()) ref->SetObject(it->second);
      }
      return;
    }
    case ValueKind::Record: {
      FieldCollector c;
      type.reflect(value, c);
      for (auto& f : c.fields) {
        if (f.ptr) {
          RemapRefs(*f.type, f.ptr, copies);
        } else {
          // The getter fills a separate value, so the remapped result has to be handed back. The
          // setter runs for each such field, even one that holds no reference.
          std::shared_ptr<void> temp = f.type->make();
          f.get(temp.get());
          RemapRefs(*f.type, temp.get(), copies);
          f.set(temp.get());
        }
      }
      return;
    }
    case ValueKind::List: {
      const TypeDesc* el = type.element();
      // Elements of other kinds cannot contain references to remap, so long lists of plain values
      // are not walked.
      if (el->kind != ValueKind::Ref && el->kind != ValueKind::Record && el->kind != ValueKind::List) return;
      std::size_t n = type.size(value);
      for (std::size_t i = 0; i < n; ++i) RemapRefs(*el, type.at(value, i), copies);
      return;
    }
    default:
      return;
  }
}

// The copy comes first because its references still lead to the originals until RemapRefs has
// replaced them in dst; src is left alone.
void ValueCodec::CopyValue(const TypeDesc& type, void* dst, const void* src, const CopyMap& copies) {
  type.copy(dst, src);
  RemapRefs(type, dst, copies);
}

// Covers each pairing of pointer and accessor fields. Both sides must be of the same type, since
// the source value is copied by the destination's descriptor.
void ValueCodec::CopyField(const FieldAccess& dst, const FieldAccess& src, const CopyMap& copies) {
  // Declared outside the branch because from may point into it until the copy is done.
  std::shared_ptr<void> temp;
  const void* from = src.ptr;
  if (!from) {
    temp = src.type->make();
    src.get(temp.get());
    from = temp.get();
  }
  if (dst.ptr) {
    CopyValue(*dst.type, dst.ptr, from, copies);
    return;
  }
  // A destination with a setter gets the finished value in one call, with its references already
  // remapped.
  std::shared_ptr<void> out = dst.type->make();
  CopyValue(*dst.type, out.get(), from, copies);
  dst.set(out.get());
}
