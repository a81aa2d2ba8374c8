#!/usr/bin/env bash
# Renders the README's pictures of the paper the program prints: a practice sheet, its answer key
# and a page of the parents' report. They come from the PDF files the program itself writes on the
# staged demo, to which this script adds a month of runs and a few logged mistakes for 山田 花子.
#   scripts/print_samples.sh [build folder]   (default: build-dev)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-"$root/build-dev"}" && pwd)
prog=$(bash "$root/scripts/stage_demo.sh" "$build")
data="$build/demo-install/data/ケタワザ"
month=${SAMPLE_MONTH:-$(date +%Y-%m)}

# Score records (44 bytes each): date serial, time of day, pupil, level, seconds, 20 text bytes.
perl -e '
  use Time::Local;
  my ($y, $m) = split /-/, $ARGV[0];
  sub serial { my ($y, $m, $d) = @_; return timegm(0, 0, 0, $d, $m - 1, $y) / 86400 + 25569; }
  my ($py, $pm) = $m == 1 ? ($y - 1, 12) : ($y, $m - 1);
  my @runs = ([$py, $pm, 8, 1, 95], [$py, $pm, 15, 1, 80], [$py, $pm, 22, 1, 71],
              [$y, $m, 2, 1, 66], [$y, $m, 3, 1, 58], [$y, $m, 5, 1, 61], [$y, $m, 6, 1, 49],
              [$y, $m, 9, 1, 44], [$y, $m, 9, 1, 52], [$y, $m, 10, 2, 150], [$y, $m, 12, 2, 118]);
  for my $r (@runs) {
    print pack("d<d<s<s<l<", serial($r->[0], $r->[1], $r->[2]), 0.7, 1, $r->[3], $r->[4]),
          "01234", " " x 5, "0    ", "\0" x 5;
  }' "$month" > "$data/成績累積データ.dat"

# Mistakes of the last days: mostly the decimal point.
log=""
for i in 1 2 3 4 5 6; do
  kind=Point; [ "$i" -gt 4 ] && kind=Addition
  day=$(date -d "-$i day" +%Y-%m-%d)
  log+="#$day#,\"16:0$i:00\",1,\"山田 花子\",1,\"0.47\",\"3.4\",\"15.98\",\"$kind\""$'\r\n'
done
printf '%s' "$log" | iconv -f UTF-8 -t CP932 > "$data/ミス記録.csv"

out=$(mktemp -d)
"$prog" --worksheet --level 1 --count 10 --pupil 1 --aim --seed 2026 "$out/sheet.pdf"
"$prog" --report "$month" --pupil 1 "$out/report.pdf"
shots="$root/docs/screenshots"
pdftoppm -r 60 -png -f 1 -l 1 -singlefile "$out/sheet.pdf" "$shots/worksheet"
pdftoppm -r 60 -png -f 2 -l 2 -singlefile "$out/sheet.pdf" "$shots/worksheet_key"
pdftoppm -r 60 -png -f 1 -l 1 -singlefile "$out/report.pdf" "$shots/parent_report"
rm -rf "$out"
ls -l "$shots"/worksheet.png "$shots"/worksheet_key.png "$shots"/parent_report.png
