#pragma once

/// Which music pool LoadMusicSndCollection is asked for.
enum class SndPoolType { None = 0, BGM1 = 1 };
