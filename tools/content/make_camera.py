#!/usr/bin/env python3
"""Writes the camera rig's start glide (assets/animations/CameraRigStartGame.json).

The glide swings the rig from the menu view (in front of the runner, looking back at it) round the
runner's right side to the run view (behind and above it), keeping the runner in the middle of the
picture and the camera well clear of the body the whole way. Keys are dense and linear so the path
is the arc itself, not a spline that could cut the corner through the runner.
"""
import argparse
import json
import math
import sys
from pathlib import Path

ASSETS = Path(__file__).resolve().parents[2] / "assets"
OUT = "animations/CameraRigStartGame.json"

RUNNER = (0.0, 0.0, 5.0)          # the runner's place in the game scene
LOOK_HEIGHT = 1.0                 # the camera keeps this point of the body in view
MENU = ((1.6, 1.7, 9.4), (8.0, 200.0))      # rig position, (pitch, yaw) of the menu clip
RUN_OFFSET = (0.0, -3.0, 6.5)     # the scene's running offset: the rig aims at runner − offset
RUN_PITCH = 15.0
SECONDS = 1.0
STEPS = 20


def smooth(u):
    return u * u * (3.0 - 2.0 * u)


def lerp(a, b, u):
    return a + (b - a) * u


def pose(u):
    """The rig at glide progress u in [0, 1]: an arc about the runner's vertical axis."""
    (mx, my, mz), (mpitch, myaw) = MENU
    run = (RUNNER[0] - RUN_OFFSET[0], RUNNER[1] - RUN_OFFSET[1], RUNNER[2] - RUN_OFFSET[2])
    start_angle = math.atan2(mx - RUNNER[0], mz - RUNNER[2])
    end_angle = math.atan2(run[0] - RUNNER[0], run[2] - RUNNER[2])
    # Round the right side (+x): the menu view already stands a little to the right.
    if end_angle < start_angle:
        end_angle += 2.0 * math.pi
    start_radius = math.hypot(mx - RUNNER[0], mz - RUNNER[2])
    end_radius = math.hypot(run[0] - RUNNER[0], run[2] - RUNNER[2])
    s = smooth(u)
    angle = lerp(start_angle, end_angle, s)
    # A slight widening mid-way keeps the lens off the shoulder as it passes the side.
    radius = lerp(start_radius, end_radius, s) + 0.8 * math.sin(math.pi * s)
    x = RUNNER[0] + radius * math.sin(angle)
    z = RUNNER[2] + radius * math.cos(angle)
    y = lerp(my, run[1], s)
    yaw = math.degrees(angle) + 180.0
    # Keep the yaw continuous from the menu's 200 degrees to the run's 360.
    while yaw < myaw - 180.0:
        yaw += 360.0
    pitch = lerp(mpitch, RUN_PITCH, s)
    return (x, y, z), (pitch, yaw)


def clip():
    names = ["localPosition.x", "localPosition.y", "localPosition.z", "localEulerAngles.x",
             "localEulerAngles.y"]
    keys = {n: [] for n in names}
    for i in range(STEPS + 1):
        u = i / STEPS
        (x, y, z), (pitch, yaw) = pose(u)
        t = round(SECONDS * u, 4)
        for name, value in zip(names, (x, y, z, pitch, yaw)):
            keys[name].append([t, round(value, 4)])
    curves = [{"property": n, "keys": keys[n]} for n in names]
    curves.append({"property": "localEulerAngles.z", "keys": [[0, 0], [SECONDS, 0]]})
    return {"length": SECONDS, "curves": curves,
            "events": [{"time": SECONDS, "method": "DisableAnimator"}]}


def text():
    data = clip()
    lines = ["{", f'  "length": {data["length"]},', '  "curves": [']
    lines.append(",\n".join("    " + json.dumps(c) for c in data["curves"]))
    lines.append("  ],")
    lines.append(f'  "events": {json.dumps(data["events"])}')
    lines.append("}")
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="compare instead of writing")
    parser.add_argument("--assets", type=Path, default=ASSETS, help="asset folder (default: the repository's)")
    args = parser.parse_args()
    path = args.assets / OUT
    body = text()
    if args.check:
        if not path.is_file() or path.read_text(encoding="utf-8") != body:
            print(f"out of date (rerun tools/content/make_camera.py): {OUT}")
            return 1
        return 0
    path.write_text(body, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
