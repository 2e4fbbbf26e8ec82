#pragma once
#include "game/localisation/CLocTexts.h"

/// The English table: it starts with the Russian texts and gets the English ones in Initalize().
class CLocTextsEn final : public CLocTexts {
 public:
  void Initalize() override;
};
