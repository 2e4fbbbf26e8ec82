/*
 * Edits one line of UTF-8 text around a caret held as a byte offset. A single static reference
 * names the focused field, so activating one field ends the edit of another. ProcessKeys passes
 * typed text to Type, which runs each decoded character through ValidateCharacter before inserting
 * it; deleting and moving step through the text with the same decoder. Because text is public and
 * can change without the caret, CaretByte brings the stored offset back to a character boundary
 * before it is used.
 */
#include "engine/ui/InputField.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflector.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/render/Graphics.h"

HOLESHOT_ENUM(ContentType, {{"Standard", 0}, {"IntegerNumber", 1}, {"Alphanumeric", 2}, {"Name", 3}});
HOLESHOT_COMPONENT(InputField);

namespace {
/// Reads the code point at pos and advances; malformed bytes read as 0 and are skipped one by one.
char32_t NextCodePoint(const std::string& s, std::size_t& pos) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  unsigned char lead = byte(pos);
  // The lead byte's top bits tell how many continuation bytes follow: 110 means one, 1110 two,
  // 11110 three. Anything else, such as a stray continuation byte, gives -1.
  int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
  // Also catches a character cut off by the end of the string, before its missing bytes are read.
  // Callers must pass pos below the size; advancing by at least one byte keeps their loops finite.
  if (extra < 0 || pos + static_cast<std::size_t>(extra) >= s.size()) {
    ++pos;
    return 0;
  }
  // The mask keeps the lead's payload bits, 0x0F for two extra bytes. E2 82 AC starts as 2,
  // becomes 0x82 and ends as 0x20AC.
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
  // Overlong forms, surrogates and values past the Unicode range are complete sequences, so pos
  // has already passed them whole when 0 is returned. A real NUL character also yields 0, so
  // callers cannot tell it from malformed input.
  bool overlong = (extra == 1 && c < 0x80) || (extra == 2 && c < 0x800) || (extra == 3 && c < 0x10000);
  if (overlong || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  return c;
}

// Expects a valid code point, which Type checks first. For 0xE9 the two bytes are 0xC0 | 3 = C3
// and 0x80 | 0x29 = A9.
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

// Bytes that decode to 0 do not count towards the character limit.
int CountCodePoints(const std::string& s) {
  int n = 0;
  for (std::size_t pos = 0; pos < s.size();)
    if (NextCodePoint(s, pos) != 0) ++n;
  return n;
}

/// The last character boundary at or before pos, as the decoder walks the text (so a malformed
/// byte counts as a character of its own and a caret never lands inside a character).
std::size_t BoundaryAtOrBefore(const std::string& s, std::size_t pos) {
  std::size_t at = 0;
  for (std::size_t next = 0; next < s.size() && next <= pos;) {
    at = next;
    NextCodePoint(s, next);
    // When the step overshoots pos, at stays on the start of that character. With bytes 61 C3 A9
    // and pos 2, the walk reaches 1, then jumps to 3, and the result is 1.
    if (next <= pos) at = next;
  }
  return std::min(at, s.size());
}

/// The boundary of the character before pos (pos itself a boundary).
std::size_t PreviousBoundary(const std::string& s, std::size_t pos) {
  // One byte back lies within the previous character, so the walk finds its start. It scans from
  // the beginning of the text on each call.
  return pos == 0 ? 0 : BoundaryAtOrBefore(s, pos - 1);
}

bool IsAsciiLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }
/// Letters of the scripts the game's languages use (Latin with accents, Greek, Cyrillic).
bool IsLetter(char32_t c) {
  // The two excluded values are the multiplication and division signs, which sit among the
  // accented Latin letters.
  return IsAsciiLetter(c) || (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) || (c >= 0x370 && c <= 0x52F);
}
}  // namespace

// Clears the focus directly instead of calling DeactivateInputField, so no onEndEdit goes out from
// an object being destroyed.
InputField::~InputField() {
  if (focused_.get() == this) focused_ = nullptr;
}

InputField* InputField::focused() { return focused_.get(); }

void InputField::ActivateInputField() {
  // A field that already has the focus returns here, so pressing it again leaves the caret where
  // it was.
  if (isFocused() || !interactable || !isActiveAndEnabled()) return;
  if (InputField* other = focused()) other->DeactivateInputField();
  focused_ = this;
  caret_ = text.size();
}

// The initial caret_ of npos is clamped to the end of the text, and an offset left in the middle
// of a character falls back to its start.
std::size_t InputField::CaretByte() const { return BoundaryAtOrBefore(text, std::min(caret_, text.size())); }

int InputField::caretPosition() const {
  std::size_t end = CaretByte();
  int n = 0;
  for (std::size_t pos = 0; pos < end; ++n) NextCodePoint(text, pos);
  return n;
}

void InputField::SetCaretPosition(int characters) {
  std::size_t pos = 0;
  // A negative count takes no step and gives the start; one that is too large stops at the end.
  for (int i = 0; i < characters && pos < text.size(); ++i) NextCodePoint(text, pos);
  caret_ = pos;
}

void InputField::MoveCaret(int characters) {
  std::size_t pos = CaretByte();
  // The sign of the count selects which of the two loops runs, and both stop early at their end of
  // the text.
  for (; characters > 0 && pos < text.size(); --characters) NextCodePoint(text, pos);
  for (; characters < 0 && pos > 0; ++characters) pos = PreviousBoundary(text, pos);
  caret_ = pos;
}

void InputField::DeactivateInputField() {
  if (!isFocused()) return;
  // The focus goes before the event is raised, so a listener that deactivates this field again
  // hits the early return and does not raise a second event.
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
      // Nothing goes before a leading minus: "5-12" is no number.
      if (position == 0 && !current.empty() && current[0] == '-') return 0;
      if (IsDigit(c)) return c;
      // A minus is accepted at the front of a text that has none: "12" with the caret at 0 can
      // become "-12".
      return c == '-' && position == 0 && current.find('-') == std::string::npos ? c : 0;
    case ContentType::Alphanumeric:
      return IsAsciiLetter(c) || IsDigit(c) ? c : 0;
    case ContentType::Name:
      if (IsLetter(c)) return c;
      // Separators are refused as the first character, so a name cannot be typed with a leading
      // space, apostrophe or hyphen.
      return (c == ' ' || c == '\'' || c == '-') && position > 0 ? c : 0;
  }
  return 0;
}

void InputField::Type(const std::string& utf8) {
  // Comparing with this copy at the end raises onValueChanged at most once per call, however many
  // characters were inserted, and not at all if the filter refused them.
  std::string before = text;
  int count = CountCodePoints(text);
  std::size_t at = CaretByte();
  int position = caretPosition();
  for (std::size_t pos = 0; pos < utf8.size();) {
    char32_t c = NextCodePoint(utf8, pos);
    if (c == 0 || (characterLimit > 0 && count >= characterLimit)) continue;
    c = ValidateCharacter(text, position, c);
    // A subclass may return a different character than it was given, so the result is checked
    // again before Encode turns it into bytes.
    if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) continue;
    std::string bytes = Encode(c);
    text.insert(at, bytes);
    // The byte offset and character position advance separately: an accented letter of two bytes
    // adds 2 to at but 1 to position.
    at += bytes.size();
    ++position;
    ++count;
  }
  // Stored before the event, so a listener that calls SetText has the last word on the caret.
  caret_ = at;
  if (text != before) onValueChanged.Invoke(text);
}

void InputField::Backspace() {
  std::size_t at = CaretByte();
  if (at == 0) return;
  std::size_t start = PreviousBoundary(text, at);
  text.erase(start, at - start);
  caret_ = start;
  onValueChanged.Invoke(text);
}

void InputField::DeleteForward() {
  std::size_t at = CaretByte();
  if (at >= text.size()) return;
  std::size_t end = at;
  // Decoding from the caret finds where the next character ends; a malformed byte is removed by
  // itself.
  NextCodePoint(text, end);
  text.erase(at, end - at);
  caret_ = at;
  onValueChanged.Invoke(text);
}

void InputField::SetText(const std::string& value) {
  // An unchanged value raises no event and keeps the caret, which also ends the recursion when a
  // listener sets the same text again.
  if (value == text) return;
  text = value;
  caret_ = text.size();
  onValueChanged.Invoke(text);
}

void InputField::ProcessKeys() {
  // Typing comes first and return last, so characters that arrive in the same frame as return are
  // part of the text onEndEdit reports.
  if (!Input::inputString().empty()) Type(Input::inputString());
  if (Input::GetKeyDown("backspace")) Backspace();
  if (Input::GetKeyDown("delete")) DeleteForward();
  if (Input::GetKeyDown("left")) MoveCaret(-1);
  if (Input::GetKeyDown("right")) MoveCaret(1);
  if (Input::GetKeyDown("home")) caret_ = 0;
  if (Input::GetKeyDown("end")) caret_ = text.size();
  if (Input::GetKeyDown("return") || Input::GetKeyDown("keypad enter")) DeactivateInputField();
}

void InputField::UpdateVisuals() {
  Selectable::UpdateVisuals();
  if (Text* t = textComponent.get()) t->text = text;
  // SetEnabled is called just when the placeholder's state has to change, not on each update.
  if (Graphic* p = placeholder.get(); p && p->enabled() != text.empty()) p->SetEnabled(text.empty());
}

void InputField::DrawCaret(const UIDrawContext& context) const {
  Text* t = textComponent.get();
  // The caret shows during the first half of each second of context.time.
  if (!t || !t->isActiveAndEnabled() || std::fmod(context.time, 1.f) >= 0.5f) return;
  float h = t->lineHeight() > 0.f ? t->lineHeight() : static_cast<float>(t->fontSize) * context.scaleFactor;
  Vec2 end = t->endOfText();
  // The text after the caret ends where the drawn text ends, so the caret sits its width back.
  std::size_t at = CaretByte();
  // Measuring makes sense just while the component holds the same text as the field; otherwise the
  // caret stays at the end of what was drawn.
  if (at < t->text.size() && t->text == text && context.graphics) {
    int pixels = std::max(1, static_cast<int>(std::lround(static_cast<float>(t->fontSize) * context.scaleFactor)));
    if (TTF_Font* font = context.graphics->Font(pixels, t->bold)) {
      int whole = 0, before = 0, h0 = 0;
      std::string head = text.substr(0, at);
      // If the whole text is 80 pixels wide and the part before the caret 50, the caret moves 30
      // to the left. An empty head is not measured and counts as 0, which puts the caret at the
      // start.
      if (TTF_SizeUTF8(font, text.c_str(), &whole, &h0) == 0 &&
          (head.empty() || TTF_SizeUTF8(font, head.c_str(), &before, &h0) == 0))
        end.x -= static_cast<float>(whole - before);
    }
  }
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
  // Disabling a focused field ends its edit and so raises onEndEdit; for an unfocused one this
  // does nothing.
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
