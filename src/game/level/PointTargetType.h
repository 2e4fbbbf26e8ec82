#pragma once

/// A hole's kind: the points it awards and the effect of scoring in it.
enum class PointTargetType {
  random = 0,
  _10pt = 1,
  _25pt = 2,
  _100pt = 3,
  _50pt = 4,
  _planeBonus = 5,
  _cancellpoints = 6,
  _addtime = 7,
  _powerAdd = 8,
  _gameOver = 9,
  GoldGameFinish = 10,
  _10ptGoldGameFinish = 11,
};
