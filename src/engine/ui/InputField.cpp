#include "engine/ui/InputField.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflector.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"

HOLESHOT_ENUM(ContentType, {{"Standard", 0}, {"IntegerNumber", 1}, {"Alphanumeric", 2}, {"Name", 3}});
HOLESHOT_COMPONENT(InputField);

namespace {
/// Reads the code point at pos and advances; malformed bytes read as 0 and are skipped one by one.
char32_t NextCodePoint(const std::string& s, std::size_t& pos) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  unsigned char lead = byte(pos);
  int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
  if (extra < 0 || pos + static_cast<std::size_t>(extra) >= s.size()) {
    ++pos;
    return 0;
  }
  char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
  for (int i = 1; i <= extra; ++i) {
    unsigned char b = byte(pos + static_cast<std::size_t>(i));
    if ((b & 0xC0) != 0x80) {
      ++pos;
      return 0;
    }
    c = (c << 6) | (b & 0x3F);
  }
  pos += static_cast<std::size_t>(extra) + 1;
  bool overlong = (extra == 1 && c < 0x80) || (extra == 2 && c < 0x800) || (extra == 3 && c < 0x10000);
  if (overlong || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  return c;
}

std::string Encode(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

int CountCodePoints(const std::string& s) {
  int n = 0;
  for (std::size_t pos = 0; pos < s.size();)
    if (NextCodePoint(s, pos) != 0) ++n;
  return n;
}

bool IsAsciiLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }
/// Letters of the scripts the game's languages use (Latin with accents, Greek, Cyrillic).
bool IsLetter(char32_t c) {
  return IsAsciiLetter(c) || (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) || (c >= 0x370 && c <= 0x52F);
}
}  // namespace

InputField::~InputField() {
  if (focused_.get() == this) focused_ = nullptr;
}

InputField* InputField::focused() { return focused_.get(); }

void InputField::ActivateInputField() {
  if (isFocused() || !interactable || !isActiveAndEnabled()) return;
  if (InputField* other = focused()) other->DeactivateInputField();
  focused_ = this;
}

void InputField::DeactivateInputField() {
  if (!isFocused()) return;
  focused_ = nullptr;
  onEndEdit.Invoke(text);
}

char32_t InputField::ValidateCharacter(const std::string& current, int position, char32_t c) {
  if (c < 0x20 || c == 0x7F) return 0;  // one line: no control characters
  for (std::size_t pos = 0; pos < forbiddenCharacters.size();)
    if (NextCodePoint(forbiddenCharacters, pos) == c) return 0;
  switch (contentType) {
    case ContentType::Standard:
      return c;
    case ContentType::IntegerNumber:
      if (IsDigit(c)) return c;
      return c == '-' && position == 0 && current.find('-') == std::string::npos ? c : 0;
    case ContentType::Alphanumeric:
      return IsAsciiLetter(c) || IsDigit(c) ? c : 0;
    case ContentType::Name:
      if (IsLetter(c)) return c;
      return (c == ' ' || c == '\'' || c == '-') && position > 0 ? c : 0;
  }
  return 0;
}

void InputField::Type(const std::string& utf8) {
  std::string before = text;
  int count = CountCodePoints(text);
  for (std::size_t pos = 0; pos < utf8.size();) {
    char32_t c = NextCodePoint(utf8, pos);
    if (c == 0 || (characterLimit > 0 && count >= characterLimit)) continue;
    c = ValidateCharacter(text, count, c);
    if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) continue;
    text += Encode(c);
    ++count;
  }
  if (text != before) onValueChanged.Invoke(text);
}

void InputField::Backspace() {
  if (text.empty()) return;
  std::size_t cut = text.size() - 1;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  text.erase(cut);
  onValueChanged.Invoke(text);
}

void InputField::SetText(const std::string& value) {
  if (value == text) return;
  text = value;
  onValueChanged.Invoke(text);
}

void InputField::ProcessKeys() {
  if (!Input::inputString().empty()) Type(Input::inputString());
  if (Input::GetKeyDown("backspace")) Backspace();
  if (Input::GetKeyDown("return") || Input::GetKeyDown("keypad enter")) DeactivateInputField();
}

void InputField::UpdateVisuals() {
  Selectable::UpdateVisuals();
  if (Text* t = textComponent.get()) t->text = text;
  if (Graphic* p = placeholder.get(); p && p->enabled() != text.empty()) p->SetEnabled(text.empty());
}

void InputField::DrawCaret(const UIDrawContext& context) const {
  Text* t = textComponent.get();
  if (!t || !t->isActiveAndEnabled() || std::fmod(context.time, 1.f) >= 0.5f) return;
  float h = t->lineHeight() > 0.f ? t->lineHeight() : static_cast<float>(t->fontSize) * context.scaleFactor;
  Vec2 end = t->endOfText();
  Color c = t->drawColor();
  SDL_SetRenderDrawColor(context.renderer, c.R8(), c.G8(), c.B8(), c.A8());
  SDL_FRect caret = context.ToSdl(Rect{end.x + 1.f, end.y - h, std::max(1.f, context.scaleFactor), h});
  SDL_RenderFillRectF(context.renderer, &caret);
}

void InputField::OnPointerDown(const PointerEventData& e) {
  Selectable::OnPointerDown(e);
  ActivateInputField();
}

void InputField::OnDisable() {
  Selectable::OnDisable();
  DeactivateInputField();
}

void InputField::Reflect(Reflector& r) {
  Selectable::Reflect(r);
  r.Field("text", text);
  r.Field("characterLimit", characterLimit);
  r.Field("contentType", contentType);
  r.Field("forbiddenCharacters", forbiddenCharacters);
  r.Field("textComponent", textComponent);
  r.Field("placeholder", placeholder);
  r.Field("onValueChanged", onValueChanged.actions);
  r.Field("onEndEdit", onEndEdit.actions);
}

void InputField::Describe(ClassBuilder& t) {
  t.Method("SetText", &InputField::SetText);
  t.Method("ActivateInputField", &InputField::ActivateInputField);
  t.Method("DeactivateInputField", &InputField::DeactivateInputField);
}
