#!/usr/bin/env bash
# Builds the benchmarks (Release) and runs them once, printing the README's "Measured" tables.
#   scripts/bench-table.sh [build-dir]     (default build/bench; configured here when missing)
#   LOOK_BASE=<commit> scripts/bench-table.sh   also builds that commit's bench_frame (Release, in
#       build/look-base) and runs the two in turn three times each, for the look's budget table.
# The drawn-frame row needs xvfb-run; without it that row says so. Run it on a quiet machine:
# the engine's micro-benchmarks are the median of five repetitions; the pilot and the drawn frame
# are one run each.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/bench}"
jobs="${BENCH_JOBS:-6}"

if [[ ! -f "$build/build.ninja" ]]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLANES_TESTS=OFF >/dev/null
fi
cmake --build "$build" -j"$jobs" --target bench_object bench_tween bench_physics bench_peer bench_pilot bench_frame >/dev/null

out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
run() {  # run <name> <binary> [args...]
    local name="$1"
    shift
    "$@" --benchmark_format=json >"$out/$name.json" 2>/dev/null
}
# Microsecond figures swing from run to run on a shared machine: these report the median of five.
repeated=(--benchmark_repetitions=5 --benchmark_report_aggregates_only=true)
run object "$build/bench/bench_object" "${repeated[@]}"
run tween "$build/bench/bench_tween" "${repeated[@]}"
run physics "$build/bench/bench_physics" "${repeated[@]}"
run peer "$build/bench/bench_peer" "${repeated[@]}"
run pilot "$build/bench/bench_pilot"
if command -v xvfb-run >/dev/null; then
    xvfb-run -a "$build/bench/bench_frame" --benchmark_format=json >"$out/frame.json" 2>/dev/null || true
fi
# The look's budgets: this build against an older one, run in turn so the machine's load falls on both.
if [[ -n "${LOOK_BASE:-}" ]] && command -v xvfb-run >/dev/null; then
    base_root="$root/build/look-base"
    base_src="$base_root/src-$LOOK_BASE"
    if [[ ! -d "$base_src" ]]; then
        mkdir -p "$base_src"
        git -C "$root" archive "$LOOK_BASE" | tar -x -C "$base_src"
    fi
    if [[ ! -f "$base_root/build/build.ninja" ]]; then
        cmake -S "$base_src" -B "$base_root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLANES_TESTS=OFF >/dev/null
    fi
    cmake --build "$base_root/build" -j"$jobs" --target bench_frame >/dev/null
    base_frame="$(find "$base_root/build" -name bench_frame -type f -perm -u+x | head -n 1)"
    for round in 1 2 3; do
        xvfb-run -a "$base_frame" --benchmark_format=json >"$out/look-base-$round.json" 2>/dev/null || true
        xvfb-run -a "$build/bench/bench_frame" --benchmark_format=json >"$out/look-this-$round.json" 2>/dev/null || true
    done
fi
# The progression curve: 60 seeded runs per pilot skill from a fresh save.
cmake --build "$build" -j"$jobs" --target lanes >/dev/null
for skill in best good fair weak; do
    save="$out/save-$skill"
    mkdir -p "$save"
    "$build/lanes" --headless --autoplay --skill "$skill" --seed 1 --runs 60 --report json --data-dir "$save" \
        >"$out/progress-$skill.jsonl" 2>/dev/null
done
build_type="$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")"
load="$(cut -d' ' -f1 /proc/loadavg)"

python3 - "$out" "$build_type" "$load" "$(nproc)" "${LOOK_BASE:-}" <<'EOF'
import json, os, statistics, sys

out, build_type, load_average, cores, look_base = sys.argv[1:6]

def load(name):
    path = os.path.join(out, name + ".json")
    if not os.path.exists(path) or os.path.getsize(path) == 0:
        return {}
    with open(path) as f:
        found = {}
        for b in json.load(f)["benchmarks"]:
            # A repeated benchmark reports aggregates: its median stands for it.
            if b.get("aggregate_name") == "median":
                found[b["run_name"]] = b
            elif b.get("run_type", "iteration") == "iteration":
                found.setdefault(b["name"], b)
        return found

object_, tween, physics, peer, pilot, frame = (load(n) for n in ("object", "tween", "physics", "peer", "pilot", "frame"))

def us(b):  # per-iteration CPU time in microseconds
    scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}[b["time_unit"]]
    return b["cpu_time"] * scale

def g(n, digits=1):
    return f"{n:,.{digits}f}"

rows = []
def row(what, figure, extra=""):
    rows.append(f"| {what} | {figure} | {extra} |")

b = object_.get("BM_SteadyFrames500Components/iterations:10000")
if b:
    row("500 components updating their transforms, 10,000 frames (`bench_object`)",
        f"{g(b['ns_per_component_update'])} ns per component update", f"{g(b['allocs_per_frame'], 0)} heap calls per frame")
b = object_.get("BM_InstantiateDestroy200")
if b:
    row("instantiate + destroy a 200-object prefab (`bench_object`)", f"{g(us(b), 0)} µs",
        f"{g(b['allocs_per_instantiate'] / 1000)}k heap calls per build")
b = tween.get("BM_TweenStep1000")
if b:
    row("1,000 looping tweens (moves, scales, values) stepped at 60 frames/s (`bench_tween`)", f"{g(us(b))} µs per frame",
        f"{g(b['allocs/frame'], 0)} heap calls per frame")
b = physics.get("BM_PhysicsStep300Volumes")
if b:
    row("300 box trigger volumes, one moving body, one downward ray per fixed step (`bench_physics`)",
        f"{g(us(b))} µs per step", f"{g(b['allocs_per_step'], 0)} heap calls per step")
b = physics.get("BM_PhysicsStepMovingTrack")
if b:
    row("the same with the whole track (all 300 volumes) moving every step (`bench_physics`)", f"{g(us(b))} µs per step",
        f"{g(b['allocs_per_step'], 0)} heap calls per step")

# Peer workloads: one engine frame each; the peer's figures were measured earlier on this
# machine (Godot 3.2, Release, medians of interleaved runs) and are not re-measured here.
peer_quoted = {"PeerTweens": 346.0, "PeerTriggers/body_moves": 26.6, "PeerSpin": 58.0}
labels = {
    "PeerTweens": "peer workload: 1,000 position tweens, OutQuad, restart loops, per frame",
    "PeerTriggers/body_moves": "peer workload: 300 triggers + a moving body + a ray ignoring triggers, per step",
    "PeerTriggers/track_moves": "the same with the whole track moving, per step",
    "PeerSpin": "peer workload: the moving track + 40 coins spinning and picking a sprite frame, per frame",
}
for name, label in labels.items():
    b = peer.get(name)
    if not b:
        continue
    quoted = peer_quoted.get(name, peer_quoted["PeerTriggers/body_moves"] if "Triggers" in name else None)
    ratio = f"; Godot's earlier {g(quoted)} µs is {g(quoted / us(b))}× that" if quoted else ""
    row(label + " (`bench_peer`)", f"{g(us(b))} µs{ratio}", f"{g(b['allocs_per_frame'], 0)} heap calls per frame")

b = pilot.get("PilotRun/iterations:1")
if b:
    row("the best pilot's first five minutes of play, every frame counted (`bench_pilot` PilotRun)",
        f"{g(b['heap_per_running_frame'], 2)} heap calls per running frame; {g(b['heap_per_quiet_frame'], 2)} in frames that lay "
        f"no segment (worst {g(b['heap_worst_quiet_frame'], 0)}); {g(b['heap_per_segment_frame'], 0)} in a frame that lays one "
        f"(worst {g(b['heap_worst_segment_frame'], 0)}, {g(b['segment_frames'], 0)} such frames)",
        f"running frame {g(b['running_us'])} µs, menu frame {g(b['menu_us'])} µs ({g(b['menu_over_running'], 2)}×)")
b = pilot.get("PilotSpeed/iterations:1")
if b:
    row("the fair pilot's first 20 runs, menus and scene loads included (`bench_pilot` PilotSpeed)",
        f"{g(b['x_real_time'], 0)}× real time on one core", f"{g(b['us_per_frame'])} µs per frame")
dist = [pilot.get(f"PilotDistance/{s}/iterations:1") for s in ("best", "good", "fair")]
if all(dist):
    row("the pilot's distance, 50 seeded runs after the tutorial (`bench_pilot` PilotDistance)",
        "median " + ", ".join(f"{g(d['median_distance'], 0)} ({s})" for d, s in zip(dist, ("best", "good", "fair"))),
        f"{g(sum(d['never_died'] for d in dist), 0)} runs never died")
b = frame.get("WindowFrame/iterations:1800")
if b:
    row("the game drawn at 540×960 by Mesa's software renderer under Xvfb while the pilot runs (`bench_frame`)",
        f"{g(b['median_ms'])} ms median, {g(b['p99_ms'])} ms 99th percentile per frame; {g(b['max_draw_calls'], 0)} draw calls; "
        f"first frame {g(b['first_frame_ms'] / 1000, 2)} s after start", f"{g(b['resident_mb'], 1)} MB resident")
else:
    row("the game drawn under Xvfb (`bench_frame`)", "not run (needs xvfb-run)")

progress = []
for skill in ("best", "good", "fair", "weak"):
    path = os.path.join(out, f"progress-{skill}.jsonl")
    ranks = [json.loads(line)["rank"] for line in open(path) if line.strip()] if os.path.exists(path) else []
    cells = []
    for rank in (2, 3, 4):
        reached = next((i + 1 for i, r in enumerate(ranks) if r >= rank), None)
        cells.append(str(reached) if reached else f"not in {len(ranks)} runs")
        if not reached:
            break
    cells += [""] * (3 - len(cells))
    progress.append(f"| {skill} | " + " | ".join(cells) + " |")

print(f"{build_type} build, the median of five repetitions of each engine benchmark and one run of the pilot and the drawn frame (`scripts/bench-table.sh`), {cores} cores, load average {load_average} "
      "at the end of the run:")
print()
print("| what | figure | also |")
print("|---|---|---|")
print("\n".join(rows))
print()
print("The progression curve, as the pilot plays it from a fresh save (`lanes --headless --autoplay --skill S --seed 1")
print("--runs 60 --report json`, the \"rank\" of each line):")
print()
print("| skill | runs to rank 2 | to rank 3 | to rank 4 |")
print("|---|---|---|---|")
print("\n".join(progress))

look = {side: [load(f"look-{side}-{r}").get("WindowFrame/iterations:1800") for r in (1, 2, 3)] for side in ("base", "this")}
if look_base and all(look["base"]) and all(look["this"]):
    def mid(side, key):
        return statistics.median(b[key] for b in look[side])
    def most(side, key):
        return max(b[key] for b in look[side])
    ratio = mid("this", "median_ms") / mid("base", "median_ms")
    first = mid("this", "first_frame_ms") / 1000
    memory = mid("this", "resident_mb")
    calls = most("this", "max_draw_calls")
    def verdict(ok):
        return "met" if ok else "**not met**"
    print()
    print(f"The look's budgets: `bench_frame` of this build and of commit {look_base} (before the new look), run in turn")
    print("three times each under Xvfb on Mesa's software renderer; each figure is the median of the three runs (draw calls: the most seen):")
    print()
    print("| figure | before the new look | this build | budget |")
    print("|---|---|---|---|")
    print(f"| median frame | {g(mid('base', 'median_ms'))} ms | {g(mid('this', 'median_ms'))} ms ({g(ratio, 2)}×) | at most 1.5×: {verdict(ratio <= 1.5)} |")
    print(f"| 99th-percentile frame | {g(mid('base', 'p99_ms'))} ms | {g(mid('this', 'p99_ms'))} ms | |")
    print(f"| draw calls in a running frame | {g(most('base', 'max_draw_calls'), 0)} | {g(calls, 0)} | at most 200: {verdict(calls <= 200)} |")
    print(f"| resident memory | {g(mid('base', 'resident_mb'), 1)} MB | {g(memory, 1)} MB | under 150 MB: {verdict(memory < 150)} |")
    print(f"| start to first frame | {g(mid('base', 'first_frame_ms') / 1000, 2)} s | {g(first, 2)} s | under 0.5 s: {verdict(first < 0.5)} |")
EOF
