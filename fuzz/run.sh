#!/usr/bin/env bash
# Builds the fuzz targets with the 'fuzz' preset (clang, libFuzzer, ASan and
# UBSan) and runs each for SECONDS. Exits non-zero when a target found a
# failure or could not run.
set -euo pipefail

if [[ $# -ne 1 || ! $1 =~ ^[0-9]+$ ]]; then
  echo "usage: $0 SECONDS" >&2
  exit 2
fi
seconds=$1
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target fuzz_convert_input fuzz_format_result -j 2

bin="$root/build/fuzz/fuzz/calc"
src="$root/fuzz/calc"
status=0
for target in fuzz_convert_input fuzz_format_result; do
  corpus="$root/fuzz/corpus-$target"
  artifacts="$bin/artifacts-$target"
  log="$bin/$target.log"
  mkdir -p "$corpus" "$artifacts"
  args=(-max_total_time="$seconds" -max_len=64 -print_final_stats=1 -artifact_prefix="$artifacts/")
  if [[ -f "$src/$target.dict" ]]; then
    args+=(-dict="$src/$target.dict")
  fi
  dirs=("$corpus")
  if [[ -d "$src/seeds/$target" ]]; then
    dirs+=("$src/seeds/$target")
  fi

  echo "== $target: ${seconds} s"
  result=0
  "$bin/$target" "${args[@]}" "${dirs[@]}" >"$log" 2>&1 || result=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  if [[ $result -eq 0 ]]; then
    echo "   inputs tried: ${runs:-?}, failures: 0"
  else
    status=1
    echo "   inputs tried: ${runs:-?}, failures: 1 (exit code $result)"
    grep -m 20 -E 'ConvertInput|FormatResult|expected|got|ERROR|runtime error|Test unit written' "$log" | sed 's/^/   /' || true
    echo "   full log: $log"
  fi
done
exit $status
