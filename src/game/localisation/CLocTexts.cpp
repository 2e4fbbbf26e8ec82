/*
 * Supplies the Russian wording as the table's starting content, which a derived table can
 * overwrite in Initalize, and exposes the strings to the reflector under their member names.
 */
#include "game/localisation/CLocTexts.h"

#include "engine/core/Reflector.h"

// Placeholder numbers are argument positions, so they must survive a change of wording. Filled by
// Localisation::Format with "30" and "100", LostByTime reports 30 of 100 points.
CLocTexts::CLocTexts()
    : Points("очков"),
      LevelIntro("Уровень: {0}\nВремя:\n{1}\nОчки\n{2}"),
      LevelVelocityIntro("Уровень: {0}\nВремя уровня:\n{1}"),
      PointsPopUp("Очки"),
      PauseBtnContinue("Продолжить"),
      PauseBtnComplete("Завершить уровень"),
      PauseBtnRestart("Заново"),
      PauseBtnMenu("Меню"),
      CreditsBtnMenu("Меню"),
      LevelLocked("Сначала пройдите уровень {0}"),
      LostByTime("Время вышло: {0} из {1} очков"),
      LostByHole("Шар упал в чёрную лунку «конец игры»"),
      ScoresOfLevel("Уровень {0}") {}

void CLocTexts::Reflect(Reflector& r) {
  r.Field("Points", Points);
  r.Field("LevelIntro", LevelIntro);
  r.Field("LevelVelocityIntro", LevelVelocityIntro);
  r.Field("PointsPopUp", PointsPopUp);
  r.Field("PauseBtnContinue", PauseBtnContinue);
  r.Field("PauseBtnComplete", PauseBtnComplete);
  r.Field("PauseBtnRestart", PauseBtnRestart);
  r.Field("PauseBtnMenu", PauseBtnMenu);
  r.Field("CreditsBtnMenu", CreditsBtnMenu);
  r.Field("LevelLocked", LevelLocked);
  r.Field("LostByTime", LostByTime);
  r.Field("LostByHole", LostByHole);
  r.Field("ScoresOfLevel", ScoresOfLevel);
}
