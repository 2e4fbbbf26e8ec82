#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Image;
class Text;

/// One row of a best-scores list: award icon, score and player name.
class ScoreItem final : public Component {
 public:
  /// The row's award icon (designer).
  Ref<Image> AwardIcon;
  /// Icon sprites by rank, best first (designer); rows past the end show the last one.
  std::vector<std::string> AwardedSprite;
  Ref<Text> ScoreText;
  Ref<Text> UserName;

  /// Shows the icon of the row's rank (0 is the best); no sprites: the icon is left as it is.
  void ChangeAwardIcon(int AwardIdx);
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);
};
