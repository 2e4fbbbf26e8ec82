#pragma once
#include <vector>

#include "game/menus/ScoreMenu.h"
#include "game/progress/ScoreEntry.h"

/// The rows of the score list, made from the row template under the list's parent.
class ScoreRows final {
 public:
  /// Replaces the rows with one per entry, in order, each with the award icon of its rank.
  static void Fill(const ScoreMenu& menu, const std::vector<ScoreEntry>& entries);
};
