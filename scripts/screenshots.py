#!/usr/bin/env python3
"""Makes the README's pictures from the game itself: `lanes --screenshot` for the scenes, and
`lanes_pose_tool` for the sheet of every character in every animation state.

    python3 scripts/screenshots.py [--build build/ci] [--out docs/screenshots]

Each scene starts from its own save (made by the game, then given the keys the scene needs: the
tutorial done, Burrowby Park bought, rank 40 for the night party) and the built-in pilot plays a
seeded run, so the same build draws the same pictures. Without a display the game draws through
SDL's offscreen driver. Standard library only.
"""
import argparse
import os
import sqlite3
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[1]
sys.path.insert(0, str(ROOT / "scripts"))
sys.path.insert(0, str(ROOT / "tools" / "content"))
import characters  # noqa: E402
import pngsheet  # noqa: E402

# name: (save keys, extra flags, frames); frames count from the game's start at 60 a second.
SCENES = {
    "menu": ({}, [], 150),
    "run_glimmerton": ({}, ["--autoplay", "--seed", "3"], 420),
    "run_burrowbypark": ({"player_prefs_purchased_burrowby_park": 1},
                         ["--autoplay", "--seed", "3", "--world", "BurrowbyPark"], 420),
    "night_party": ({"player_prefs_challenge_rank": 40}, ["--autoplay", "--seed", "3"], 420),
    # Two seconds into the run the runner takes a soda boost, as though it had found a bottle.
    "flight": ({}, ["--autoplay", "--seed", "3", "--boost", "2"], 480),
    "crash": ({}, ["--autoplay", "--skill", "weak", "--seed", "2"], 2000),
    "end_screen": ({}, ["--autoplay", "--skill", "weak", "--seed", "2"], 2240),
}
SHEET_SIZE = "150x195"


def run(cmd, env):
    done = subprocess.run(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if done.returncode != 0:
        raise SystemExit(f"{' '.join(map(str, cmd))} failed ({done.returncode}):\n{done.stderr[-2000:]}")


def save_with(lanes, folder, keys, env):
    """A save the game made itself, then given `keys` (and the tutorial marked done)."""
    run([lanes, "--headless", "--frames", "5", "--data-dir", folder], env)
    db = sqlite3.connect(Path(folder) / "save.db")
    values = {"player_prefs_tutorial_complete": 1}
    values.update(keys)
    for key, value in values.items():
        db.execute("INSERT OR REPLACE INTO kv (key, type, int_value, text_value) VALUES (?, 1, ?, NULL)",
                   (key, value))
    db.commit()
    db.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", type=Path, default=ROOT / "build" / "ci", help="the build folder with lanes")
    parser.add_argument("--out", type=Path, default=ROOT / "docs" / "screenshots")
    args = parser.parse_args()
    lanes = args.build / "lanes"
    poser = args.build / "lanes_pose_tool"
    for tool in (lanes, poser):
        if not tool.is_file():
            raise SystemExit(f"{tool} is missing: build it first (cmake --build --preset ci)")
    env = dict(os.environ)
    if not env.get("DISPLAY"):
        env["SDL_VIDEODRIVER"] = "offscreen"
    env.setdefault("ALSOFT_DRIVERS", "null")
    args.out.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as scratch:
        scratch = Path(scratch)
        for name, (keys, flags, frames) in SCENES.items():
            folder = scratch / name
            folder.mkdir()
            save_with(lanes, folder, keys, env)
            shot = scratch / f"{name}.png"
            run([lanes, "--screenshot", shot, "--frames", str(frames), "--data-dir", folder] + flags, env)
            pngsheet.sheet(args.out / f"{name}.png", [shot], columns=1, factor=2, gap=0)
            print(f"wrote {args.out / (name + '.png')}")
        poses = scratch / "poses"
        names = list(characters.LOOKS)
        states = characters.SHEET_STATES
        run([poser, "--out", poses, "--characters", ",".join(names), "--states", ",".join(states),
             "--size", SHEET_SIZE], env)
        frames = [poses / f"{n}_{s}.png" for n in names for s in states]
        pngsheet.sheet(args.out / "animation_sheet.png", frames, columns=len(states), factor=1)
        print(f"wrote {args.out / 'animation_sheet.png'}: {len(names)} characters × {len(states)} states "
              f"({', '.join(states)})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
