#!/usr/bin/env bash
# Measures, in one run of an optimised build, the figures the README's performance table gives, each
# beside the floor the same process measured (columns ms, floor_ms and x_floor; medians of three
# repetitions): the records manager at 20000, 200000 and 2 million records with the memory of its
# rows, the ranking pass and the date-range table of the pupil's page (2000 pupils, 20000 records,
# 100 levels), the mistake screen over 100000 logged mistakes and the log's growth to 2 million
# lines, the statistics recompute after a run, and the start to the name screen against a bare Qt
# program.
#   scripts/measure_performance.sh [build-dir]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$build" bm_teacher bm_reports bm_mistakes bm_statistics
run() {
  echo "== $1"
  # The benchmarks' forms need no display; the start-up figure below does, under Xvfb.
  QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy "$build/bench/$2" --benchmark_filter="$3" --benchmark_repetitions=3 \
    --benchmark_report_aggregates_only=true --benchmark_counters_tabular=true 2>/dev/null |
    grep -E '^(Benchmark|BM_.*_median)' | awk '!/^Benchmark/ || !seen[$0]++'
}
run "records manager: read, and shown after its read (floor: the plain read)" bm_teacher 'BM_RecordsManager(Read|Shown)'
run "ranking pass and tables, whole form (floor: bare sort + lines on screen / core pass)" bm_reports 'BM_(RankingPass|RangeTable|TodayTable)Form'
run "mistake screen over 100000 mistakes; the log at 20k to 2M lines" bm_mistakes 'BM_(MistakeScreenShow100k|MistakeScreenFirstOpen|PupilPageVisitAfterOneNewLine)'
run "statistics recompute after a run (floor: the plain read of the window)" bm_statistics 'BM_(PlainRead|RecomputeLevelStats)'
echo "== start to the name screen (floor: a bare Qt program with the same splash)"
"$root/scripts/measure_startup.sh" 10 "$build"
