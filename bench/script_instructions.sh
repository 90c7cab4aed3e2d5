#!/usr/bin/env bash
# Instructions per call of run() for each bench/programs/*.py (or the ones
# named), counted by callgrind in Kelto (a release build's
# bench_script_vs_python) and in python3: the count of 6 calls less that of
# 1, over 5, so loading and start-up drop out. Prints each program's counts,
# python3's over Kelto's, and their geometric mean.
#   bench/script_instructions.sh [build-dir] [program...]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../build/rel}"
shift || true
python="${KELTO_PYTHON3:-/usr/bin/python3}"
# A fixed hash seed, so that python3's counts repeat from run to run.
export PYTHONHASHSEED=0
bench="$build/bench/bench_script_vs_python"
[ -x "$bench" ] || { echo "no $bench: build bench_script_vs_python in a release build" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Total instructions of one command under callgrind.
count() {
  valgrind --tool=callgrind --callgrind-out-file="$work/out" "$@" >/dev/null 2>"$work/log"
  sed -n 's/^summary: //p' "$work/out"
}

# Instructions of one call: (count of 6 calls - count of 1) / 5.
per_call() {
  local one six
  one=$(count "$@" 1)
  six=$(count "$@" 6)
  echo $(((six - one) / 5))
}

runner='import runpy, sys
run = runpy.run_path(sys.argv[1])["run"]
for _ in range(int(sys.argv[2])): run()'

if [ $# -gt 0 ]; then
  programs=()
  for name in "$@"; do programs+=("$here/programs/$name.py"); done
else
  programs=("$here"/programs/*.py)
fi
printf '%-16s %14s %14s %8s\n' program python3 kelto ratio
logs=0
n=0
for file in "${programs[@]}"; do
  name="$(basename "$file" .py)"
  py=$(per_call "$python" -c "$runner" "$file")
  ke=$(per_call "$bench" --calls "$file")
  ratio=$(awk -v p="$py" -v k="$ke" 'BEGIN { printf "%.2f", p / k }')
  logs=$(awk -v s="$logs" -v r="$ratio" 'BEGIN { print s + log(r) }')
  n=$((n + 1))
  printf '%-16s %14d %14d %7sx\n' "$name" "$py" "$ke" "$ratio"
done
awk -v s="$logs" -v n="$n" 'BEGIN { printf "%-16s %14s %14s %7.2fx\n", "geometric mean", "", "", exp(s / n) }'
