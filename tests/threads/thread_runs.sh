#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the program's thread pipelines, for a build under ThreadSanitizer: the register, report and
# journal of a CSV, an xlsx and an .ods register with 1, 4 and 64 jobs (the register's batches,
# the report's and journal's jobs, the sheets' parse chunks), each output the same whatever the
# jobs; and a register written as a workbook (its rows deflated in pieces on four threads).
# Any report of the sanitizer, or any other failure, fails the run.
# Usage: tests/threads/thread_runs.sh PROGRAM [ASSETS]   (ASSETS default 3000)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$1
assets=${2:-3000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TSAN_OPTIONS="halt_on_error=1:exitcode=66:second_deadlock_stack=1${TSAN_OPTIONS:+:$TSAN_OPTIONS}"

# Several sheet chunks of 128 KiB in the xlsx and .ods registers, several deflated pieces of
# 256 KiB in the workbook written.
"$here/../../bench/make_register" "$assets" >"$work/register.csv"
"$here/../../bench/make_workbook_register" "$work/register.csv" "$work/register.xlsx"
"$here/../../bench/make_ods_register" "$work/register.csv" "$work/register.ods"

run() {
  local what=$1
  shift
  if ! "$program" "$@" >"$work/out" 2>"$work/err"; then
    echo "FAILED: $what (exit $?)"
    cat "$work/err"
    exit 1
  fi
  if [ -s "$work/err" ]; then
    echo "FAILED: $what wrote to standard error:"
    cat "$work/err"
    exit 1
  fi
}

for input in register.csv register.xlsx register.ods; do
  for command in "register --format csv" "report --year 2015" "journal --year 2015"; do
    first=
    for jobs in 1 4 64; do
      # shellcheck disable=SC2086
      run "$command $input --jobs $jobs" ${command%% *} "$work/$input" ${command#* } --jobs "$jobs"
      if [ -z "$first" ]; then
        first=$work/first
        mv "$work/out" "$first"
      elif ! cmp -s "$first" "$work/out"; then
        echo "FAILED: $command $input: --jobs $jobs writes other output than --jobs 1"
        exit 1
      fi
    done
    echo "$command $input: --jobs 1, 4, 64 alike"
  done
done

for jobs in 1 4; do
  run "register --format xlsx --jobs $jobs" register "$work/register.csv" --jobs "$jobs" \
    --format xlsx --output "$work/written-$jobs.xlsx"
done
if ! cmp -s "$work/written-1.xlsx" "$work/written-4.xlsx"; then
  echo "FAILED: register --format xlsx: --jobs 4 writes another workbook than --jobs 1"
  exit 1
fi
# Every entry's checksum against its bytes as inflated.
python3 -c 'import sys, zipfile; bad = zipfile.ZipFile(sys.argv[1]).testzip(); sys.exit(bad)' \
  "$work/written-4.xlsx"
echo "register --format xlsx: $(stat -c %s "$work/written-4.xlsx") bytes, its entries sound"
echo "thread runs: clean"
