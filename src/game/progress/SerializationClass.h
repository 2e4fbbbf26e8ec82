#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "game/progress/ScoreEntry.h"

class Reflector;

/// The score table and its text form: per level, in level order, each entry as name "," score
/// "." and then a line feed. Two levels, the first with (Ann, 120) and (Bob, 90), the second
/// empty: "Ann,120.Bob,90.\n\n". Names cannot hold ",", "." or a line feed.
class SerializationClass final {
 public:
  using Table = std::vector<std::vector<ScoreEntry>>;

  /// One list per level, each entry a (name, score).
  Table innerdata;

  /// The text form of data.
  static std::string Save(const Table& data);
  /// Fills innerdata from the text form; a text without any "." leaves innerdata as it is. A
  /// text of n lines gives n + 1 lists (the piece after the last line feed counts). An entry
  /// whose score is not a decimal 32-bit number is left out with a warning naming it.
  void Load(std::string_view Stringdata);

  void Reflect(Reflector& r);
};
