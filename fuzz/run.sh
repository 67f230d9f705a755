#!/usr/bin/env bash
# Builds the fuzz targets with the 'fuzz' preset (clang, libFuzzer, ASan and
# UBSan) and runs each for SECONDS, two at a time. Exits non-zero when a
# target found a failure or could not run.
set -euo pipefail

if [[ $# -ne 1 || ! $1 =~ ^[0-9]+$ ]]; then
  echo "usage: $0 SECONDS" >&2
  exit 2
fi
seconds=$1
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

# folder/target and the longest input each is given: the converter's long
# texts (thousands of digits) need far more than libFuzzer's default.
targets=(
  calc/fuzz_convert_input:4096
  calc/fuzz_format_result:64
  calc/fuzz_reading_step:2048
  calc/fuzz_pasted_text:4096
  diagram/fuzz_diagram:512
  export/fuzz_sheet_text:4096
  export/fuzz_sheet_record:16384
)
names=()
for t in "${targets[@]}"; do
  name=${t%%:*}
  names+=("${name#*/}")
done

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "${names[@]}" -j 2

# Runs one target; its summary goes to $bin/$target.summary.
run_one() {
  local folder=$1 target=$2 max_len=$3
  local bin="$root/build/fuzz/fuzz/$folder" src="$root/fuzz/$folder"
  local corpus="$root/fuzz/corpus-$target"
  local artifacts="$bin/artifacts-$target"
  local log="$bin/$target.log" summary="$bin/$target.summary"
  mkdir -p "$corpus" "$artifacts"
  local args=(-max_total_time="$seconds" -max_len="$max_len" -print_final_stats=1
              -artifact_prefix="$artifacts/")
  if [[ -f "$src/$target.dict" ]]; then
    args+=(-dict="$src/$target.dict")
  fi
  local dirs=("$corpus")
  if [[ -d "$src/seeds/$target" ]]; then
    dirs+=("$src/seeds/$target")
  fi
  local result=0
  "$bin/$target" "${args[@]}" "${dirs[@]}" >"$log" 2>&1 || result=$?
  local runs
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  {
    echo "== $target: ${seconds} s, inputs up to $max_len bytes"
    if [[ $result -eq 0 ]]; then
      echo "   inputs tried: ${runs:-?}, failures: 0"
    else
      echo "   inputs tried: ${runs:-?}, failures: 1 (exit code $result)"
      grep -m 20 -E 'reading step|pasted text|diagram|sheet text|sheet record|ConvertInput|FormatResult|expected|got|ERROR|runtime error|Test unit written' "$log" | cut -c1-300 | sed 's/^/   /' || true
      echo "   full log: $log"
    fi
  } >"$summary"
  return $result
}

status=0
pending=()
for t in "${targets[@]}"; do
  where=${t%%:*}
  run_one "${where%%/*}" "${where#*/}" "${t#*:}" &
  pending+=($!)
  if [[ ${#pending[@]} -eq 2 ]]; then
    wait "${pending[0]}" || status=1
    pending=("${pending[@]:1}")
  fi
done
for p in "${pending[@]}"; do
  wait "$p" || status=1
done
for t in "${targets[@]}"; do
  where=${t%%:*}
  cat "$root/build/fuzz/fuzz/${where%%/*}/${where#*/}.summary"
done
exit $status
