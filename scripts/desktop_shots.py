#!/usr/bin/env python3
"""Plays the desktop additions in a real window and saves a screenshot of each new state.

    xvfb-run -a -s "-screen 0 540x960x24" scripts/desktop_shots.py HOLESHOT_BINARY SHOTS_DIR [WIDTHxHEIGHT]

The window opens at WIDTHxHEIGHT (540x960 when not given; the screen of the X server must hold it),
and the shots' names then end in that size.

For English and Russian (each a fresh data folder inside SHOTS_DIR): the HUD's finish button once
the target is reached, the restart question (R), the pause screen with its key help, an aim with
the arrow keys, the game-over reason, the level select after two wins and its locked-level note,
the scores of one level, the options and the reset question, and the end of the game.
"""
import os
import shutil
import sys

from game_window import GameWindow

LEVEL_INPUT = "/Menu/LevelCompleteContainer/Content/Panel/NameInput:InputField"
LEVEL_BUTTONS = "/Menu/LevelSelectContainer/Content/Panel/Scroll/LevelSelectContent/LevelButton"


class Game(GameWindow):
    def __init__(self, binary, shots, lang, size):
        self.shots, self.lang = shots, lang
        self.suffix = lang if size is None else f"{size[0]}x{size[1]}_{lang}"
        sized = [] if size is None else ["--window-size", f"{size[0]}x{size[1]}"]
        super().__init__(binary, os.path.join(shots, "data-" + lang), sized,
                         {"LC_ALL": "ru_RU.UTF-8" if lang == "ru" else "en_GB.UTF-8"})

    def tap(self, key):
        self.cmd(cmd="key", key=key, down=True)
        self.frames(1)
        self.cmd(cmd="key", key=key, down=False)
        self.frames(1)

    def shot(self, name):
        self.frames(2)
        self.cmd(cmd="screenshot", file=os.path.join(self.shots, f"{name}_{self.suffix}.png"))

    def play_level(self, index):
        self.cmd(cmd="load", index=index)
        self.cmd(cmd="seconds", t=7)

    def win(self, score):
        self.cmd(cmd="set", path="#manager:PlayerStats.currScore", value=score)
        self.call("#manager:GameManager", "WinLevel")
        self.frames(1)
        self.call(LEVEL_INPUT, "SetText", "Ann")
        self.call("#menu:GameMenu", "ContinueLevelButton")
        self.frames(2)


def run(binary, shots, lang, size):
    g = Game(binary, shots, lang, size)
    g.play_level(1)
    g.cmd(cmd="set", path="#manager:PlayerStats.currScore", value=70)
    g.shot("hud_finish")
    g.tap("r")
    g.shot("restart_question")
    g.call("#pRestartNo:Button", "Press")
    g.shot("pause_keys")
    g.tap("escape")
    g.cmd(cmd="key", key="right", down=True)
    g.frames(40)
    g.cmd(cmd="key", key="right", down=False)
    g.shot("key_aim")
    g.tap("escape")
    g.cmd(cmd="set", path="#manager:PlayerStats.currScore", value=0)
    g.call("#manager:GameManager", "GameOverByTime")
    g.shot("game_over_reason")
    g.play_level(1)
    g.win(70)
    g.cmd(cmd="seconds", t=7)
    g.win(90)
    g.cmd(cmd="load", index=0)
    g.frames(5)
    g.call("#menu:GameMenu", "LevelSelectContainer")
    g.shot("levels_progress")
    rect = g.get(LEVEL_BUTTONS + "4:RectTransform.screenRect")
    centre = [rect["x"] + rect["width"] / 2, rect["y"] + rect["height"] / 2]
    g.cmd(cmd="pointer", action="down", screen=centre)
    g.frames(1)
    g.cmd(cmd="pointer", action="up", screen=centre)
    g.shot("level_locked")
    g.call("#menu:GameMenu", "LevelSelectScoreContainer")
    g.call("#menu:GameMenu", "ShowScoreList", "2")
    g.shot("scores_of_level")
    g.call("#menu:GameMenu", "OptionsContainer")
    g.shot("options")
    g.call("#optReset:Button", "Press")
    g.shot("reset_question")
    g.call("#resetNo:Button", "Press")
    levels = g.get("#menu:GameMenu.levelCount")
    g.play_level(levels)
    g.cmd(cmd="set", path="#menu:GameMenu.levelReached", value=levels - 1)
    g.cmd(cmd="set", path="#menu:GameMenu.isStartedOldLevel", value=False)
    g.win(50)
    g.shot("game_end")
    g.close()


def main():
    if len(sys.argv) not in (3, 4):
        raise SystemExit(__doc__)
    binary, shots = sys.argv[1], sys.argv[2]
    size = tuple(int(side) for side in sys.argv[3].split("x")) if len(sys.argv) == 4 else None
    os.makedirs(shots, exist_ok=True)
    for lang in ("en", "ru"):
        run(binary, shots, lang, size)
        shutil.rmtree(os.path.join(shots, "data-" + lang), ignore_errors=True)


if __name__ == "__main__":
    main()
