/*
 * Names the stage a touch is at in the current frame.
 */
#pragma once

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
