#!/usr/bin/env bash
# Runs bench_heaptrace over seeds 1..SEEDS and the four pilot skills, and prints the sessions whose
# frames of the kind asked made heap calls, then the totals.
#   scripts/heaptrace-sweep.sh [SEEDS [MINUTES [KIND [JOBS]]]]
#   KIND: quiet (running frames that lay no segment; the default), segments or menu
# Needs a Release tree with bench_heaptrace in build/bench (HEAPTRACE=path to use another binary).
# The traces stay in $OUT (a fresh temporary folder unless given): pipe one through c++filt to read it.
set -euo pipefail

seeds="${1:-8}"
minutes="${2:-5}"
kind="${3:-quiet}"
jobs="${4:-2}"
bin="${HEAPTRACE:-build/bench/bench/bench_heaptrace}"
out="${OUT:-$(mktemp -d)}"
mode=""
case "$kind" in
    quiet) ;;
    segments | menu) mode="$kind" ;;
    *) echo "KIND is quiet, segments or menu, not '$kind'" >&2; exit 2 ;;
esac
if [[ ! -x "$bin" ]]; then
    echo "no bench_heaptrace at $bin: build it (cmake --build build/bench --target bench_heaptrace) or set HEAPTRACE" >&2
    exit 1
fi
mkdir -p "$out"

for seed in $(seq 1 "$seeds"); do
    for skill in best good fair weak; do echo "$seed $skill"; done
done | xargs -P "$jobs" -n 2 sh -c '"$0" $1 "$3" "$4" '"$minutes"' >"$2/$3-$4.out" 2>"$2/$3-$4.err"' "$bin" "$mode" "$out"

sessions=0
with=0
frames=0
calls=0
shortfalls=0
for f in "$out"/*.out; do
    read -r n _ _ _ c _ _ s _ <"$f"
    sessions=$((sessions + 1))
    shortfalls=$((shortfalls + s))
    if [[ "$n" != 0 ]]; then
        echo "$(basename "$f" .out): $n frames, $c heap calls"
        with=$((with + 1))
        frames=$((frames + n))
        calls=$((calls + c))
    fi
done
echo "$kind frames over $sessions sessions of $minutes minutes: $with sessions with heap calls, $frames frames, $calls heap calls; $shortfalls effects started over a copy still showing (traces in $out)"
# Each traced frame's heading ends "...: N heap calls": the worst, and how many pass the laying budget.
cat "$out"/*.err | awk -v budget=20 '/^=== frame/ { n = $(NF - 2); if (n > worst) worst = n; if (n > budget) over++ }
    END { printf "the worst frame: %d heap calls; %d frames over %d\n", worst, over, budget }'

