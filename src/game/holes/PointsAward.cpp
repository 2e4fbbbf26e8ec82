/*
 * Passes a payout on to the level's statistics and the sound collection, looking both up at every
 * call so no pointer outlives its level.
 */
#include "game/holes/PointsAward.h"

#include "game/audio/AudioCollection.h"
#include "game/level/GameManager.h"
#include "game/level/PlayerStats.h"

void PointsAward::AddScore(int points) {
  GameManager* manager = GameManager::_Instance.get();
  if (PlayerStats* stats = manager ? manager->Stats.get() : nullptr) stats->addScore(points);
}

void PointsAward::Play(const std::string& snd) {
  if (AudioCollection* sounds = AudioCollection::Instance()) sounds->play(snd, false);
}
