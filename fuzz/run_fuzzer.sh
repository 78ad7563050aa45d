#!/usr/bin/env bash
# A bounded, repeatable fuzzing run for ctest: a fixed seed and number of runs, starting each
# time from the seed corpus alone (new inputs go to a temporary folder), so the same build
# always explores the same inputs. Fails on any crash, leak or sanitizer report.
#   run_fuzzer.sh <fuzzer> <seed corpus> <runs> <artifact folder>
set -euo pipefail
fuzzer="$1"
seeds="$2"
runs="$3"
artifacts="$4"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export HOME="$work" XDG_CONFIG_HOME="$work/.config"

"$fuzzer" -seed=1 -runs="$runs" -max_len=32768 -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix="$artifacts/" "$work" "$seeds"
