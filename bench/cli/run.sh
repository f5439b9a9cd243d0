#!/usr/bin/env bash
# Times `corvatex-cli batch` making 1000 skins from the starter catalogue beside the
# floor of writing the same 1000 BMP files by copying them with `cp`, in the same
# run, and reports batch's peak memory. Run by hand, never by CI:
#
#   bash bench/cli/run.sh                 # uses ./build
#   BUILD_DIR=build-x RUNS=5 bash bench/cli/run.sh
#
# The 1000 skins and their recipe come from `corvatex-cli random --count 1000
# --seed 1`: every row names all eight parts, so every skin paints every region
# (accessories included when drawn). batch writes each skin as the editor's "Save
# skin" does, through a temporary file that is synced to the disk before it is put
# in place (a second thread waits for those syncs while the next skins are
# composed); `cp` does neither, so "cp + sync" (the copies, then one sync of them)
# is shown as well, and batch once more with fsync and fdatasync (which the safe
# save uses on Linux) made no-ops by a small LD_PRELOAD library built here (a
# measurement of what the per-file syncs cost, never a way to run it). Each figure
# is the best of RUNS passes (3 by default); `sync` runs before every timed command.
# Targets: batch within 2x of cp; peak memory under 64 MiB.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD_DIR:-$root/build}
case $build in /*) ;; *) build=$root/$build ;; esac
work=${BENCH_DIR:-/tmp/cvx-cli-bench}
runs=${RUNS:-3}
count=${COUNT:-1000}

cmake --build "$build" --target corvatex-cli >/dev/null
cli=$build/cli/corvatex-cli
[ -x /usr/bin/time ] || { echo "run.sh: needs /usr/bin/time (Debian package 'time')" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work"
cp -r "$root/sample/catalogue" "$work/catalogue"
cd "$work"
"$cli" random -C catalogue --count "$count" --seed 1 --out-dir skins
printf 'int fsync(int fd) { (void)fd; return 0; }\nint fdatasync(int fd) { (void)fd; return 0; }\n' >nosync.c
cc -shared -fPIC -O2 nosync.c -o nosync.so

source "$root/bench/timing.sh"

t_cp="" t_cpsync="" t_batch="" m_batch="" t_nosync=""
for ((i = 1; i <= runs; i++)); do
  rm -rf copies && mkdir copies
  read -r t m < <(measure sh -c 'cp skins/*.bmp copies/')
  t_cp=$(min "$t_cp" "$t")
  rm -rf copies && mkdir copies
  read -r t m < <(measure sh -c 'cp skins/*.bmp copies/ && sync')
  t_cpsync=$(min "$t_cpsync" "$t")
  rm -rf made
  read -r t m < <(measure "$cli" batch skins/recipe.csv --out-dir made -C catalogue)
  t_batch=$(min "$t_batch" "$t"); m_batch=$(max "$m_batch" "$m")
  rm -rf unsynced
  read -r t m < <(measure env LD_PRELOAD="$work/nosync.so" "$cli" batch skins/recipe.csv --out-dir unsynced -C catalogue)
  t_nosync=$(min "$t_nosync" "$t")
done
for f in skins/*.bmp; do cmp -s "$f" "made/${f#skins/}" || { echo "run.sh: batch made $f differently" >&2; exit 1; }; done

awk -v cp="$t_cp" -v cps="$t_cpsync" -v b="$t_batch" -v mb="$m_batch" -v u="$t_nosync" -v n="$count" -v runs="$runs" 'BEGIN {
  printf "== cli-batch-%d: %d skins of 196662 bytes, best of %d runs\n", n, n, runs
  printf "   %-26s %8s %8s %10s %10s\n", "", "seconds", "vs cp", "vs cp+sync", "peak MiB"
  printf "   %-26s %8.3f %8s\n", "cp of the same BMPs", cp, "1.00x"
  printf "   %-26s %8.3f %7.2fx\n", "cp + sync of the copies", cps, cps / cp
  printf "   %-26s %8.3f %7.2fx %9.2fx %10.1f\n", "corvatex-cli batch", b, b / cp, b / cps, mb / 1024
  printf "   %-26s %8.3f %7.2fx %9.2fx\n", "batch, fsync a no-op", u, u / cp, u / cps
}'
cd /
rm -rf "$work"
