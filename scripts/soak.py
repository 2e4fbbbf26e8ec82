#!/usr/bin/env python3
"""Soaks the game with random input through the scenario runner: random loads of the build list,
pointer presses, drags and releases, touches, keys and typed text, and now and then a command that
must be refused, until FRAMES frames have run. Every command must be answered with JSON, and the
game must end by itself when its input ends: a crash, a hang or a sanitizer report fails the soak.
Meant for the sanitizer build (build/ci-sanitize/holeshot); the same seed gives the same run.

    scripts/soak.py BINARY [--frames N] [--seed S] [--content DIR]
"""
import argparse
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time

WIDTH, HEIGHT = 540, 960
KEYS = ["space", "escape", "return", "backspace", "left", "right", "up", "down", "a", "p", "f11", "tab"]
PHASES = ["Began", "Moved", "Stationary", "Ended", "Canceled"]
# Lines the runner must refuse without harm: broken JSON, numbers out of range, paths to nowhere.
REFUSED = [
    "not json at all",
    '{"cmd":"frames","n":4294967301}',
    '{"cmd":"seconds","t":1e9}',
    '{"cmd":"set","path":"Time::timeScale","value":1e30}',
    '{"cmd":"pointer","action":"down","screen":[1e300,0]}',
    '{"cmd":"load","index":-1}',
    '{"cmd":"get","path":"#nobody.position"}',
    '{"cmd":"frames","n":' + "[" * 300 + "]" * 300 + "}",
]


def build_count(content):
    with open(os.path.join(content, "settings", "build.json")) as f:
        return len(json.load(f)["scenes"])


class Soak:
    def __init__(self, binary, content, seed):
        self.rng = random.Random(seed)
        self.scenes = build_count(content)
        self.data = tempfile.mkdtemp(prefix="holeshot-soak-")
        # A sanitizer report must end the game with a signal, never with the exit code of a refused command.
        env = dict(os.environ)
        for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS"):
            env[name] = (env.get(name, "") + ":abort_on_error=1").lstrip(":")
        env.setdefault("SDL_VIDEODRIVER", "dummy")
        env.setdefault("SDL_AUDIODRIVER", "dummy")
        self.game = subprocess.Popen(
            [binary, "run", "-", "--content", content, "--data-dir", self.data, "--seed", str(seed)],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1, env=env)
        self.commands = self.refused = self.loads = 0

    def send(self, command):
        line = command if isinstance(command, str) else json.dumps(command)
        self.game.stdin.write(line + "\n")
        self.game.stdin.flush()
        answer = self.game.stdout.readline()
        if not answer:
            raise RuntimeError("the game ended while answering: " + line[:120])
        reply = json.loads(answer)
        if "ok" not in reply:
            raise RuntimeError("an answer without \"ok\": " + answer[:200])
        self.commands += 1
        if not reply["ok"]:
            self.refused += 1
        return reply

    def point(self):
        return [round(self.rng.uniform(0, WIDTH), 1), round(self.rng.uniform(0, HEIGHT), 1)]

    def step(self):
        r = self.rng.random()
        if r < 0.04:
            self.loads += 1
            return {"cmd": "load", "index": self.rng.randrange(self.scenes)}
        if r < 0.30:
            action = self.rng.choice(["down", "move", "move", "up"])
            cmd = {"cmd": "pointer", "action": action, "screen": self.point()}
            if self.rng.random() < 0.3:
                cmd["mode"] = self.rng.choice(["mouse", "touch"])
            return cmd
        if r < 0.40:
            touches = [{"id": i, "phase": self.rng.choice(PHASES), "screen": self.point(),
                        "delta": [self.rng.uniform(-20, 20), self.rng.uniform(-20, 20)]}
                       for i in range(self.rng.randrange(1, 3))]
            return {"cmd": "touches", "list": touches}
        if r < 0.50:
            return {"cmd": "key", "key": self.rng.choice(KEYS), "down": self.rng.random() < 0.6}
        if r < 0.55:
            text = "".join(self.rng.choice("Anna Бор 7,.\n") for _ in range(self.rng.randrange(1, 8)))
            return {"cmd": "text", "text": text}
        if r < 0.58:
            return self.rng.choice(REFUSED)
        return None

    def run(self, frames):
        self.send({"cmd": "load", "index": 0})
        done = 0
        while done < frames:
            cmd = self.step()
            if cmd is not None:
                self.send(cmd)
                continue
            n = min(self.rng.randrange(1, 40), frames - done)
            reply = self.send({"cmd": "frames", "n": n})
            if reply["ok"]:
                done += n
        self.send({"cmd": "log"})
        self.game.stdin.close()
        code = self.game.wait(timeout=120)
        shutil.rmtree(self.data, ignore_errors=True)
        if code < 0:
            raise RuntimeError("the game died of signal %d" % -code)
        if code not in (0, 1):
            raise RuntimeError("the game exited with %d" % code)
        return done


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("binary")
    parser.add_argument("--frames", type=int, default=10000)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--content", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content"))
    args = parser.parse_args()
    start = time.monotonic()
    soak = Soak(args.binary, args.content, args.seed)
    try:
        frames = soak.run(args.frames)
    except Exception as e:  # noqa: BLE001 - every fault ends the soak with its reason
        soak.game.kill()
        print("soak: FAILED after %d commands: %s" % (soak.commands, e), file=sys.stderr)
        return 1
    print("soak: %d frames, %d commands (%d refused), %d loads, seed %d, %.0f s" %
          (frames, soak.commands, soak.refused, soak.loads, args.seed, time.monotonic() - start))
    return 0


if __name__ == "__main__":
    sys.exit(main())
