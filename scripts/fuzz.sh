#!/usr/bin/env bash
# Runs every fuzz target of build-fuzz/ on its seed corpus: SECONDS for each target (60 by
# default) with WORKERS processes at once (1 by default). Inputs stay small (MAX_LEN bytes, by
# default 4096 for the loader and the engine, 2048 for the inspector, 8192 for the builder's
# sources, whose smallest whole game is a few kilobytes). New inputs gather in
# build-fuzz/corpus-work/TARGET, merged down to the inputs that add coverage after each run.
# Any finding fails the run.
#
#     scripts/fuzz.sh [SECONDS] [WORKERS]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
seconds=${1:-60}
workers=${2:-1}
shopt -s nullglob
targets=(build-fuzz/fuzz/fuzz_*)
if [ ${#targets[@]} -eq 0 ]; then
  echo "no fuzz targets built"
  exit 0
fi
max_len_of() {
  if [ -n "${MAX_LEN:-}" ]; then
    echo "$MAX_LEN"
  elif [ "$1" = info ]; then
    echo 2048
  elif [ "$1" = sources ]; then
    echo 8192
  else
    echo 4096
  fi
}
root=$PWD
for target in "${targets[@]}"; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  short=${name#fuzz_}
  seeds="$root/fuzz/corpus/$short"
  work="$root/build-fuzz/corpus-work/$short"
  logs="$root/build-fuzz/logs-$short"
  mkdir -p "$work"
  rm -rf "$logs" && mkdir -p "$logs"
  echo "-- $name for ${seconds}s, $workers worker(s)"
  args=("$work")
  [ -d "$seeds" ] && args+=("$seeds")
  # An input the loader turns away takes a fraction of a millisecond, one the exporter proves
  # tens of them: energy scaled by run time spends the time on many cheap inputs without
  # starving the slow ones (as many proven exports a second, five times the inputs and more
  # coverage in the same time, on every target).
  options=(-max_total_time="$seconds" -max_len="$(max_len_of "$short")" -timeout=10
           -rss_limit_mb=2048 -print_final_stats=1 -entropic_scale_per_exec_time=1
           -artifact_prefix="$root/build-fuzz/$name-")
  if [ "$workers" -gt 1 ]; then
    # One job per worker, each for the whole time; libFuzzer writes fuzz-N.log for each.
    options+=(-jobs="$workers" -workers="$workers")
  fi
  set +e
  (cd "$logs" && "$root/$target" "${options[@]}" "${args[@]}") > "$logs/main.log" 2>&1
  status=$?
  set -e
  cat "$logs"/*.log > "build-fuzz/$name.log"
  grep -E "^stat::number_of_executed_units|^stat::average_exec_per_sec" "build-fuzz/$name.log" |
    awk -v name="$name" '/executed_units/ {runs += $2} /exec_per_sec/ {rate += $2}
      END {printf "%s: %d inputs, %d inputs a second (all workers)\n", name, runs, rate}'
  # A job's finding is in its log even where the exit status of the whole run hides it.
  if grep -qE "^==[0-9]+==ERROR|^SUMMARY: [A-Za-z]+Sanitizer|runtime error:|deadly signal" \
    "build-fuzz/$name.log"; then
    status=${status/#0/1}
  fi
  if [ "$status" -ne 0 ]; then
    tail -n 30 "build-fuzz/$name.log"
    echo "fuzz target $name found a problem (exit $status)" >&2
    exit 1
  fi
  # Keep the work corpus to the inputs that add coverage.
  merged="$work.merged"
  rm -rf "$merged" && mkdir -p "$merged"
  "$target" -merge=1 -max_len="$(max_len_of "$short")" "$merged" "$work" > /dev/null 2>&1 &&
    rm -rf "$work" && mv "$merged" "$work"
  echo "   work corpus: $(ls "$work" | wc -l) inputs"
done
