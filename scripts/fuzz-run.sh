#!/usr/bin/env bash
# Runs every fuzz target of a FENWISP_FUZZ build for a bounded time, several at once, each from its seed
# corpus in fuzz/corpus/<target>/. Fails when any target finds a crash, a sanitizer report, a leak, a
# time-out or a broken invariant; the input is kept as <out>/<target>-crash-... and belongs, once
# mended, in fuzz/crashes/<target>/ so that the normal suite keeps running it.
#   scripts/fuzz-run.sh [BUILD_DIR] [SECONDS] [JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-sanitize}
seconds=${2:-20}
jobs=${3:-4}
out="$build/fuzz-out"
rm -rf "$out"
mkdir -p "$out"

targets=()
for bin in "$build"/fuzz/fuzz_*; do
  name=$(basename "$bin" | sed 's/^fuzz_//')
  # A target has a seed corpus; fuzz_tests (the corpora as plain tests) has none.
  [ -x "$bin" ] && [ -f "$bin" ] && [ -d "fuzz/corpus/$name" ] && targets+=("$name")
done
[ ${#targets[@]} -gt 0 ] || { echo "fuzz: no fuzz targets in $build" >&2; exit 1; }

run_one() {
  local build=$1 out=$2 seconds=$3 name=$4
  mkdir -p "$out/$name-corpus"
  if "$build/fuzz/fuzz_$name" "$out/$name-corpus" "fuzz/corpus/$name" -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$out/$name-" >"$out/$name.log" 2>&1; then
    echo "ok"
  else
    echo "FAILED"
  fi >"$out/$name.result"
}
export -f run_one
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ "$build" "$out" "$seconds" {}

failed=0
printf '%-16s %12s %8s  %s\n' target executions corpus result
for name in "${targets[@]}"; do
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/$name.log" | tail -1)
  units=$(ls "$out/$name-corpus" | wc -l)
  result=$(cat "$out/$name.result")
  printf '%-16s %12s %8s  %s\n' "$name" "${runs:-?}" "$units" "$result"
  if [ "$result" != ok ]; then
    failed=1
    grep -m1 -E 'ERROR|invariant broken|Test unit written' "$out/$name.log" >&2 || tail -20 "$out/$name.log" >&2
  fi
done
exit $failed
