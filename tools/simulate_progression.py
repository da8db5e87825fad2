#!/usr/bin/env python3
"""Plays the headless game from fresh saves and prints how fast the pilot climbs the challenge ladders.

    python3 tools/simulate_progression.py                      # the table for every skill
    python3 tools/simulate_progression.py --readme             # ... and rewrite the README's block
    python3 tools/simulate_progression.py --measure            # what runs offer, for make_progression.py

Each session is `lanes --headless --autoplay --skill S --seed N --runs K --report json` in a
temporary --data-dir; a session stops early once both ladders are complete. At most --jobs
sessions run at once. The table gives, per skill and seed, the run (counting the tutorial run) at
which each overall rank is first reached, at which each world's ladder is complete, and at which
Burrowby Park is bought; then the pickups each world's runs offered.

--measure plays the good pilot from four prepared saves (tutorial done, Burrowby Park owned), each
holding the pilot to one world before and after the party look of overall rank 40, and writes per
world and phase what share of runs reached each count of every run event
(tools/content/pilot_profile.json). make_progression.py sets the ladders' targets from it.

Standard library only.
"""

import argparse
import concurrent.futures
import json
import math
import sqlite3
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[1]
LADDERS = {"Glimmerton": ROOT / "assets/data/ChallengeLadder_Glimmerton.json",
           "BurrowbyPark": ROOT / "assets/data/ChallengeLadder_BurrowbyPark.json"}
WORLD_NAMES = {"Glimmerton": "Glimmerton", "BurrowbyPark": "Burrowby Park"}
RANKS = [2, 3, 4, 5, 10, 20, 30, 40]
SKILLS = ["best", "good", "fair", "weak"]
# The overall rank from which the track draws only its secondary (party) segments.
PARTY_RANK = 40
PICKUPS = [("CollectCoin", "coins"), ("CollectCandy", "candy"), ("CollectBalloon", "balloons"),
           ("CollectLeafPile", "leaf piles"), ("CollectMusicNote", "music notes"), ("CollectPartyHat", "party hats"),
           ("PopPartyBalloon", "party balloons"), ("TouchDiscoBall", "disco balls"),
           ("CollectConfettiPile", "confetti piles"), ("Boost", "soda boosts")]
README = ROOT / "README.md"
BEGIN = "<!-- progression-table: written by tools/simulate_progression.py --readme -->"
END = "<!-- progression-table end -->"
PROFILE = ROOT / "tools/content/pilot_profile.json"
# The shares of runs (percent) for which the profile records the count that many runs reached.
SHARES = [1, 2, 3, 5, 7, 10, 15, 20, 25, 30, 40, 50, 60, 70, 80, 90, 95, 99]
# Prepared saves for --measure: (Glimmerton rank, Burrowby Park rank); the pilot plays the lower. The
# day saves stay below overall rank 40 however far the pilot climbs before the two ranks meet.
# A finished ladder (its placeholder group) keeps the pilot in the other world for good.
MEASURE_SAVES = [("Glimmerton", "day", 1, 12), ("BurrowbyPark", "day", 12, 1),
                 ("Glimmerton", "party", 1, None), ("BurrowbyPark", "party", None, 1)]


def last_ranks():
    """A world's ladder is complete once its rank is its last group's (the placeholders)."""
    return {world: len(json.loads(path.read_text(encoding="utf-8"))["groups"]) for world, path in LADDERS.items()}


def prepare_save(lanes, folder, glimmerton_rank, burrowby_rank):
    """A save past the tutorial that owns Burrowby Park and stands at the given ranks."""
    subprocess.run([str(lanes), "--headless", "--frames", "2", "--data-dir", str(folder)],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    values = {"player_prefs_tutorial_complete": 1, "player_prefs_purchased_burrowby_park": 1,
              "player_prefs_challenge_rank": glimmerton_rank, "player_prefs_challenge_rank_bp": burrowby_rank}
    with sqlite3.connect(folder / "save.db") as db:
        db.execute("CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL "
                   "CHECK (type IN (1, 2)), int_value INTEGER, text_value TEXT) WITHOUT ROWID")
        for key, value in values.items():
            db.execute("INSERT OR REPLACE INTO kv (key, type, int_value, text_value) VALUES (?, 1, ?, NULL)",
                       (key, value))


def play(lanes, skill, seed, runs, done_ranks, save=None):
    """One session's report lines; stops once every world has reached its rank in done_ranks."""
    with tempfile.TemporaryDirectory(prefix="lanes-sim-") as folder:
        if save is not None:
            prepare_save(lanes, Path(folder), *save)
        command = [str(lanes), "--headless", "--autoplay", "--skill", skill, "--seed", str(seed), "--runs",
                   str(runs), "--report", "json", "--data-dir", folder]
        lines = []
        with subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True) as process:
            for text in process.stdout:
                text = text.strip()
                if not text.startswith("{"):
                    continue
                line = json.loads(text)
                lines.append(line)
                if done_ranks and all(line["ranks"][w] >= r for w, r in done_ranks.items()):
                    process.kill()
                    break
        last = lines[-1]["rank"] if lines else 1
        print(f"{skill} seed {seed}: {len(lines)} runs, overall rank {last}", file=sys.stderr, flush=True)
        return lines


def first_run(lines, test):
    return next((i for i, line in enumerate(lines, start=1) if test(line)), None)


def summarise(lines, done_ranks):
    return {
        "runs": len(lines),
        "rank": {r: first_run(lines, lambda line, r=r: line["rank"] >= r) for r in RANKS},
        "complete": {w: first_run(lines, lambda line, w=w: line["ranks"][w] >= done_ranks[w]) for w in done_ranks},
        "bought": first_run(lines, lambda line: line.get("burrowbyPark", False)),
    }


def cell(value, runs):
    return f"{value:,}" if value is not None else f"not in {runs:,}"


def table(results, runs):
    head = ["skill", "seed"] + [f"rank {r}" for r in RANKS] + [f"{WORLD_NAMES[w]} done" for w in LADDERS]
    head.append("Burrowby Park bought")
    rows = ["| " + " | ".join(head) + " |", "|" + "---|" * len(head)]
    for (skill, seed), summary in results:
        values = [summary["rank"][r] for r in RANKS] + [summary["complete"][w] for w in LADDERS] + [summary["bought"]]
        rows.append("| " + " | ".join([skill, str(seed)] + [cell(v, summary["runs"]) for v in values]) + " |")
    return "\n".join(rows)


def pickup_table(sessions, skill):
    """Per world: the runs played there and each pickup kind per run (and in all) for one skill."""
    per_world = {w: {"runs": 0, **{attr: 0 for attr, _ in PICKUPS}} for w in LADDERS}
    for (s, _), lines in sessions:
        if s != skill:
            continue
        for line in lines:
            if line.get("tutorial"):
                continue
            tally = per_world.setdefault(line["world"], {"runs": 0, **{attr: 0 for attr, _ in PICKUPS}})
            tally["runs"] += 1
            for attr, _ in PICKUPS:
                tally[attr] += line.get("counts", {}).get(attr, 0)
    head = ["world", "runs"] + [name for _, name in PICKUPS]
    rows = ["| " + " | ".join(head) + " |", "|" + "---|" * len(head)]
    for world, tally in per_world.items():
        n = tally["runs"]
        values = [f"{tally[attr] / n:.1f} ({tally[attr]:,})" if n else "—" for attr, _ in PICKUPS]
        rows.append("| " + " | ".join([WORLD_NAMES.get(world, world), f"{n:,}"] + values) + " |")
    return "\n".join(rows)


def reached(values, share):
    """The count that at least `share` percent of the runs reached."""
    ordered = sorted(values, reverse=True)
    return ordered[max(0, math.ceil(share / 100.0 * len(ordered)) - 1)]


def profile(sessions):
    """Per world and phase, for every run event: runs, mean per run and the counts reached by SHARES."""
    samples = {}
    for (_, start_rank), lines in sessions:
        rank_before = start_rank
        for line in lines:
            phase = "party" if rank_before >= PARTY_RANK else "day"
            rank_before = line["rank"]
            if line.get("tutorial"):
                continue
            samples.setdefault((line["world"], phase), []).append(line.get("counts", {}))
    out = {}
    for (world, phase), runs in sorted(samples.items()):
        attrs = sorted({attr for counts in runs for attr in counts})
        entry = {"runs": len(runs), "events": {}}
        for attr in attrs:
            values = [counts.get(attr, 0) for counts in runs]
            entry["events"][attr] = {"mean": round(sum(values) / len(values), 3),
                                     "reached": {str(s): reached(values, s) for s in SHARES}}
        out.setdefault(world, {})[phase] = entry
    return out


def rewrite_readme(text):
    readme = README.read_text(encoding="utf-8")
    start, stop = readme.find(BEGIN), readme.find(END)
    if start < 0 or stop < start:
        raise SystemExit(f"README.md has no block between \"{BEGIN}\" and \"{END}\"; add the two lines first")
    README.write_text(readme[:start + len(BEGIN)] + "\n" + text + "\n" + readme[stop:], encoding="utf-8")


def run_sessions(args, jobs_list):
    results = [None] * len(jobs_list)
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = {pool.submit(play, args.lanes, *job): i for i, job in enumerate(jobs_list)}
        for future in concurrent.futures.as_completed(futures):
            results[futures[future]] = future.result()
    return results


def measure(args):
    done = last_ranks()
    jobs, keys = [], []
    for world, _, g, b in MEASURE_SAVES:
        save = (g if g is not None else done["Glimmerton"], b if b is not None else done["BurrowbyPark"])
        jobs.append(("good", args.seeds[0], args.runs, None, save))
        keys.append(save[0] + save[1] - 1)
    results = run_sessions(args, jobs)
    data = profile(list(zip([("good", rank) for rank in keys], results)))
    args.profile.write_text(json.dumps(data, indent=1, sort_keys=True) + "\n", encoding="utf-8")
    for world, phases in data.items():
        for phase, entry in phases.items():
            print(f"{world} {phase}: {entry['runs']} runs")
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--lanes", type=Path, default=ROOT / "build/ci/lanes", help="the game binary")
    parser.add_argument("--skills", default=",".join(SKILLS), help="comma-separated pilot skills")
    parser.add_argument("--seeds", default="3", help="comma-separated seeds, one session per skill and seed")
    parser.add_argument("--runs", type=int, default=6000, help="runs per session at most")
    parser.add_argument("--runs-for", action="append", default=[], metavar="SKILL=K",
                        help="another cap for one skill (a weak pilot's sessions are long)")
    parser.add_argument("--jobs", type=int, default=6, help="sessions at once (the machine is shared)")
    parser.add_argument("--readme", action="store_true", help="rewrite the README's progression block")
    parser.add_argument("--keep", type=Path, help="write each session's report lines here (JSON lines)")
    parser.add_argument("--measure", action="store_true", help="write the pilot profile instead of the table")
    parser.add_argument("--profile", type=Path, default=PROFILE, help="where --measure writes")
    args = parser.parse_args()
    args.seeds = [int(s) for s in args.seeds.split(",")]
    args.jobs = max(1, min(args.jobs, 6))
    if not args.lanes.is_file():
        raise SystemExit(f"{args.lanes}: no game binary; build it (cmake --build --preset ci --target lanes) "
                         "or pass --lanes")
    if args.measure:
        return measure(args)
    done = last_ranks()
    caps = {skill: int(k) for skill, k in (item.split("=") for item in args.runs_for)}
    keys = [(skill, seed) for skill in args.skills.split(",") for seed in args.seeds]
    jobs = [(skill, seed, caps.get(skill, args.runs), done) for skill, seed in keys]
    sessions = list(zip(keys, run_sessions(args, jobs)))
    if args.keep:
        args.keep.mkdir(parents=True, exist_ok=True)
        for (skill, seed), lines in sessions:
            (args.keep / f"{skill}-{seed}.jsonl").write_text("".join(json.dumps(l) + "\n" for l in lines))
    results = [(key, summarise(lines, done)) for key, lines in sessions]
    capped = "".join(f"; {skill} {k:,} at most" for skill, k in caps.items())
    skill = "good" if "good" in args.skills.split(",") else keys[0][0]
    seeds = ",".join(str(s) for s in args.seeds)
    text = "\n".join([
        f"Runs from a fresh save (`python3 tools/simulate_progression.py`: `lanes --headless --autoplay --skill S "
        f"--seed {seeds} --runs {args.runs}{capped} --report json`; the first run is the tutorial; a ladder is done when "
        f"all {done['Glimmerton'] - 1} of its groups are):",
        "",
        table(results, args.runs),
        "",
        f"Pickups per run in each world (in all), {skill} pilot:",
        "",
        pickup_table(sessions, skill),
    ])
    print(text)
    if args.readme:
        rewrite_readme(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
