"""The game in a real window, driven through the scenario runner (`holeshot run - --window`).

Shared by the scripts that play the game and take screenshots: one process, a fresh data folder,
one JSON command per call and its answer back.
"""
import json
import os
import shutil
import subprocess


class GameWindow:
    def __init__(self, binary, data, extra_args=(), env=None):
        """Starts the game over an emptied data folder; env adds to the environment (the sound
        device defaults to none)."""
        shutil.rmtree(data, ignore_errors=True)
        full_env = dict(os.environ, SDL_AUDIODRIVER=os.environ.get("SDL_AUDIODRIVER", "dummy"), **(env or {}))
        self.proc = subprocess.Popen([binary, "run", "-", "--window", "--data-dir", data] + list(extra_args),
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, env=full_env,
                                     bufsize=1)

    def cmd(self, **command):
        self.proc.stdin.write(json.dumps(command) + "\n")
        self.proc.stdin.flush()
        answer = json.loads(self.proc.stdout.readline())
        if not answer.get("ok"):
            raise SystemExit(f"{command} failed: {answer}")
        return answer

    def get(self, path):
        return self.cmd(cmd="get", path=path).get("value")

    def call(self, path, method, *args):
        self.cmd(cmd="call", path=path, method=method, args=list(args))

    def frames(self, n):
        self.cmd(cmd="frames", n=n)

    def seconds(self, t):
        self.cmd(cmd="seconds", t=t)

    def close(self):
        self.proc.stdin.close()
        self.proc.wait()
