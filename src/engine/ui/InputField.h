#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"

/// Which characters an input field takes.
enum class ContentType { Standard, IntegerNumber, Alphanumeric, Name };

/// A one-line text entry: a press focuses it with the caret at the end; typed text is filtered and
/// inserted at the caret, "left"/"right" move it by a character, "home"/"end" jump, "backspace" and
/// "delete" remove the character before or after it; "return" or a press elsewhere ends the edit.
/// Game code may subclass it to validate each character.
class InputField : public Selectable {
 public:
  std::string text;
  /// Longest text in characters (not bytes); 0 for no limit.
  int characterLimit = 0;
  ContentType contentType = ContentType::Standard;
  /// Characters never accepted, whatever the content type.
  std::string forbiddenCharacters;
  /// Shows the text.
  Ref<Text> textComponent;
  /// Shown while the text is empty.
  Ref<Graphic> placeholder;
  UIEvent<std::string> onValueChanged;
  UIEvent<std::string> onEndEdit;

  ~InputField() override;

  /// The field being typed into, if any.
  static InputField* focused();
  bool isFocused() const { return focused() == this; }
  /// Focuses the field (ending the edit of another one).
  void ActivateInputField();
  /// Ends the edit: reports the text through onEndEdit.
  void DeactivateInputField();
  /// Takes typed UTF-8 text character by character through the filter and the limit, inserting
  /// it at the caret.
  void Type(const std::string& utf8);
  /// Deletes the character before the caret.
  void Backspace();
  /// Deletes the character after the caret.
  void DeleteForward();
  /// The caret as a character index into the text, 0 (before the first) to the character count.
  int caretPosition() const;
  /// Puts the caret before the character at index (clamped to the text).
  void SetCaretPosition(int characters);
  /// Moves the caret by whole characters (negative: to the left).
  void MoveCaret(int characters);
  void SetText(const std::string& value);
  /// Applies this frame's typed text and editing keys; called by the UI for the focused field.
  void ProcessKeys();
  /// Draws the blinking caret at its place in the text.
  void DrawCaret(const UIDrawContext& context) const;

  void UpdateVisuals() override;
  void OnPointerDown(const PointerEventData& e) override;
  void OnDisable() override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);

 protected:
  /// Decides one typed character (a Unicode code point) at a character position: the character to
  /// insert, or 0 to refuse it. The default applies the content type and forbiddenCharacters.
  virtual char32_t ValidateCharacter(const std::string& current, int position, char32_t c);

 private:
  /// The caret as a byte offset on a character boundary of the current text (the text may have
  /// been set from outside since the caret last moved).
  std::size_t CaretByte() const;

  std::size_t caret_ = std::string::npos;
  static inline Ref<InputField> focused_;
};
