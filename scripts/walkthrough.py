#!/usr/bin/env python3
"""Plays the game as a new player would, in a real window, and saves a screenshot at each step.

    xvfb-run -a -s "-screen 0 1280x1024x24" scripts/walkthrough.py HOLESHOT_BINARY SHOTS_DIR

Main menu -> options (continue after a time-out switched on) -> level select -> level 1: its
intro, play with the HUD, two shots, the level won by time with a name entered -> level 2: lost
by time, the continue offer accepted, the house advertisement, play resumed with half the time.
The data folder is a fresh one inside SHOTS_DIR, so every run starts as a new player.
"""
import os
import sys

from game_window import GameWindow


class Game(GameWindow):
    def __init__(self, binary, shots):
        self.shots = shots
        super().__init__(binary, os.path.join(shots, "data"))

    def shot(self, name, note=""):
        self.cmd(cmd="screenshot", file=os.path.join(self.shots, name + ".png"))
        print(f"{name}.png  {note}")

    def tap(self, x, y):
        self.cmd(cmd="pointer", action="down", screen=[x, y])
        self.frames(2)
        self.cmd(cmd="pointer", action="up", screen=[x, y])
        self.frames(2)

    def press(self, path):
        """Taps the middle of a widget, found by its object path."""
        r = self.get(path + ":RectTransform.screenRect")
        self.tap(r["x"] + r["width"] / 2, r["y"] + r["height"] / 2)

    def pull(self, to, picture=None):
        self.cmd(cmd="pointer", action="down", world=[0, -2.4])
        self.frames(2)
        self.cmd(cmd="pointer", action="move", world=to)
        self.frames(10)
        if picture:
            self.shot(picture, "aiming: the elastic, the arrow and the predicted path")
        self.cmd(cmd="pointer", action="up", world=to)

    def screen(self):
        return self.get("#menu:GameMenu.CurrentMenuState")


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    game = Game(sys.argv[1], sys.argv[2])
    os.makedirs(sys.argv[2], exist_ok=True)
    game.cmd(cmd="load", index=0)
    game.frames(5)
    game.shot("01_main_menu")
    game.press("#options")
    game.press("#toggleAds")
    game.shot("02_options", f"continue after a time-out: {game.get('#menu:GameMenu.allow_TimeAdsRetry')}")
    game.press("#optionsBack")
    game.press("#play")
    game.shot("03_level_select", "only level 1 is open")
    game.press("/Menu/LevelSelectContainer/Content/Panel/Scroll/LevelSelectContent/LevelButton1")
    game.frames(40)
    game.shot("04_intro", "the mission")
    game.seconds(6.5)
    game.shot("05_hud", f"screen {game.screen()}")
    game.pull([0.4, -3.4], "06_aiming")
    game.seconds(5)
    game.shot("07_first_shot", f"score {game.get('#manager:PlayerStats.currScore')}")
    game.pull([0.6, -3.9])
    game.seconds(5)
    game.shot("08_second_shot", f"score {game.get('#manager:PlayerStats.currScore')}")
    game.seconds(90)
    game.shot("09_level_complete", f"screen {game.screen()}")
    game.press("/Menu/LevelCompleteContainer/Content/Panel/NameInput")
    game.cmd(cmd="text", text="Ann")
    game.frames(2)
    game.shot("10_name_entered")
    game.press("#continueLevel")
    game.frames(40)
    game.shot("11_level2_intro", f"level index {game.get('#menu:GameMenu.current_level')}")
    game.seconds(6.5)
    limit = game.get("#rules:GameConditions.added_levelTime")
    game.seconds(limit + 2)
    game.shot("12_continue_offer", f"screen {game.screen()}")
    # The offer's own container is the one kept from the first level: its button sits here.
    game.tap(270, 403)
    game.seconds(1)
    game.shot("13_advertisement", f"screen {game.screen()}, clock {game.get('#manager:PlayerStats.time'):.1f} of {limit}")
    game.seconds(6)
    game.shot("14_play_resumed", f"screen {game.screen()}, clock {game.get('#manager:PlayerStats.time'):.1f}")
    game.close()


if __name__ == "__main__":
    main()
