#pragma once
#include <filesystem>
#include <string_view>

/// The entry points the fuzzers drive, one per reader of outside input. Each takes any bytes and
/// must return normally: a crash, a sanitizer report or an exception that escapes is a fault. The
/// regular tests run the committed seeds and past crashes through the same functions.
class FuzzTargets final {
 public:
  /// The content folder (for prefabs and the build list) and the test fixtures (for the runner).
  static inline std::filesystem::path content;
  static inline std::filesystem::path fixtures;

  /// A scene or prefab file, checked as `holeshot check` does (names included).
  static void SceneLoader(std::string_view data);
  /// A JSON value decoded into a record with a field of every kind, then written and read back.
  static void ValueCodec(std::string_view data);
  /// A sound definitions file, read and (when short) rendered.
  static void SoundDefinitions(std::string_view data);
  /// The saved checksum index: base64 text of the XML document, or the XML itself.
  static void StoreIndex(std::string_view data);
  /// The saved score table's text.
  static void ScoreTable(std::string_view data);
  /// Lines of scenario runner commands, on a fresh engine over the fixtures.
  static void RunnerCommands(std::string_view data);
};
