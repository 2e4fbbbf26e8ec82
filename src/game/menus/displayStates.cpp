/*
 * Registers the name and number of each menu screen. The list repeats the enum by hand, gap at 10
 * included, so a screen added to displayStates needs an entry here as well to be known by name.
 */
#include "game/menus/displayStates.h"

#include "engine/core/TypeRegistry.h"

HOLESHOT_ENUM(displayStates, {{"MenuScreen", 0},
                              {"hudScreen", 1},
                              {"scoreScreen", 2},
                              {"GameOverScreen", 3},
                              {"LevelCompleteScreen", 4},
                              {"LevelSelectScreen", 5},
                              {"OptionsScreen", 6},
                              {"BigTooltipScreen", 7},
                              {"GamePausedScreen", 8},
                              {"CreditsScreen", 9},
                              {"ContinueAdsScreen", 11},
                              {"GameEndScreen", 12}});
