#!/usr/bin/env bash
# Times bankdump and bankbuild beside floors that do the same file work with
# standard tools, and reports their peak memory. Run by hand (heavy: several GiB of
# writes), never by CI:
#
#   bash bench/soundbank/run.sh            # builds in ./build (configured if new)
#   BUILD_DIR=build-x RUNS=5 bash bench/soundbank/run.sh
#   A_COUNT=400 CASES=a bash bench/soundbank/run.sh     # a quick, smaller case (a)
#   BANKDUMP=/tmp/old/bankdump BANKBUILD=/tmp/old/bankbuild bash bench/soundbank/run.sh
#                                          # times those programs (another version)
#
# Cases: (a) about 1 GiB in A_COUNT=4000 samples (16 KiB to 496 KiB, one of 16 MiB);
#        (b) B_COUNT=100000 samples of 2 bytes to 2 KiB.
# Floors:
#   bankdump                   cp of sfx.RAW to a new file (cp copies inside the
#                              kernel); case (b): tar -xf of the same WAV files
#                              into an empty folder (creating that many files)
#   bankbuild, replacing bank  cp to a new file, sync of it, mv over an old file of
#                              the same size (bankbuild syncs the new bank before
#                              it takes the old one's place, which frees the old)
#   bankbuild, no prior bank   cp to a new file and sync of it
#   case (b), every figure     tar -xf of the WAV files into an empty folder
# Each pass runs every floor and every tool once, interleaved, with a warm page
# cache; `sync` runs before every timed command so that earlier write-back does not
# land on it. Each figure is the best of RUNS passes (5 by default).
#
# Besides the table, every figure is printed as one machine-readable line:
#   @result case=<case> figure=<figure> seconds=<s> floor=<floor> floor_seconds=<s> peak_kib=<KiB> largest_bytes=<n>
# (figure and floor are words joined by '-'; scripts/bench reads these lines).
# Targets: bankdump within 1.15x of cp, bankbuild within 1.15x of its floor (a);
# both within 1.2x of tar (b); peak memory at most the largest sample plus 8 MiB.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD_DIR:-$root/build}
case $build in /*) ;; *) build=$root/$build ;; esac
work=${BENCH_DIR:-/tmp/cvx-bank-bench}
runs=${RUNS:-5}
cases=${CASES:-a b}
a_count=${A_COUNT:-4000}
b_count=${B_COUNT:-100000}

for tool in /usr/bin/time tar; do
  command -v "$tool" >/dev/null || { echo "run.sh: needs $tool (Debian packages 'time', 'tar')" >&2; exit 1; }
done
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target bankdump bankbuild sb_bank_generator >/dev/null
dump=${BANKDUMP:-$build/bankdump/bankdump}
bankbuild=${BANKBUILD:-$build/bankbuild/bankbuild}
gen=$build/bench/soundbank/sb_bank_generator

source "$root/bench/timing.sh"

remove_dump() {
  rm -f sfx.INF
  find . -maxdepth 1 -name 'sfx*.wav' -delete
}

# best <name> <seconds>, peak <name> <KiB>: the best time and the highest peak so far.
declare -A best_s peak_k
best() { best_s[$1]=$(min "${best_s[$1]:-}" "$2"); }
peak() { peak_k[$1]=$(max "${peak_k[$1]:-}" "$2"); }

# timed <name> <command...>: one measured run of a floor or a tool.
timed() {
  local name=$1 t m
  shift
  read -r t m < <(measure "$@")
  best "$name" "$t"
  peak "$name" "$m"
}

# report <case> <largest sample> <figure floor>...: the table and the @result lines.
report() {
  local label=$1 largest=$2
  shift 2
  printf '   %-28s %8s  %-24s %8s %7s %9s %13s\n' "" "seconds" "floor" "seconds" "ratio" "peak MiB" "peak-largest"
  while [ $# -gt 0 ]; do
    local figure=$1 floor=$2
    shift 2
    awk -v f="$figure" -v fl="$floor" -v s="${best_s[$figure]}" -v fs="${best_s[$floor]}" \
        -v m="${peak_k[$figure]}" -v big="$largest" -v label="$label" 'BEGIN {
      printf "   %-28s %8.3f  %-24s %8.3f %6.2fx %9.1f %9.1f MiB\n", f, s, fl, fs, s / fs, m / 1024, (m * 1024 - big) / 1048576
      printf "@result case=%s figure=%s seconds=%s floor=%s floor_seconds=%s peak_kib=%s largest_bytes=%s\n", label, f, s, fl, fs, m, big
    }'
  done
}

# (a) A large bank: each tool beside cp doing the same copy.
run_large_case() {
  local label=a-1GiB-$a_count largest=16777216 max_size=507904
  local dir=$work/$label
  rm -rf "$dir"
  mkdir -p "$dir"
  cd "$dir"
  echo "== $label: $("$gen" . "$a_count" 16384 "$max_size" "$largest")"
  cp sfx.SDT sfx.SDT.orig
  cp sfx.RAW sfx.RAW.orig
  best_s=() peak_k=()
  for ((i = 1; i <= runs; i++)); do
    rm -f copy.RAW
    timed cp-new cp sfx.RAW copy.RAW
    remove_dump
    timed bankdump "$dump"

    # An old file of the bank's size to be replaced, as bankbuild replaces sfx.RAW.
    mv copy.RAW old.RAW
    timed cp-sync-mv sh -c 'cp sfx.RAW new.RAW && sync new.RAW && mv new.RAW old.RAW'
    timed bankbuild-replacing "$bankbuild"

    rm -f old.RAW
    timed cp-sync sh -c 'cp sfx.RAW copy.RAW && sync copy.RAW'
    rm -f copy.RAW sfx.SDT sfx.RAW
    timed bankbuild-no-bank "$bankbuild"
  done
  cmp -s sfx.RAW sfx.RAW.orig && cmp -s sfx.SDT sfx.SDT.orig ||
    { echo "run.sh: the rebuilt bank differs from the original" >&2; exit 1; }
  echo "   sfx.RAW $(( $(stat -c %s sfx.RAW) / 1048576 )) MiB, largest sample $(( largest / 1048576 )) MiB, best of $runs runs"
  report "$label" "$largest" bankdump cp-new bankbuild-replacing cp-sync-mv bankbuild-no-bank cp-sync
  cd "$work"
  rm -rf "$dir"
}

# (b) Many small samples: the work is creating (or reading) that many files, and
# the floor is tar creating the same WAV files.
run_small_case() {
  local label=b-$b_count-small max_size=2048
  local dir=$work/$label
  rm -rf "$dir"
  mkdir -p "$dir/bank"
  cd "$dir/bank"
  echo "== $label: $("$gen" . "$b_count" 2 "$max_size")"
  cp sfx.SDT ../sfx.SDT.orig
  cp sfx.RAW ../sfx.RAW.orig
  "$dump"
  find . -maxdepth 1 -name 'sfx*.wav' -print0 | sort -z | tar -cf ../wavs.tar --null -T -
  best_s=() peak_k=()
  for ((i = 1; i <= runs; i++)); do
    rm -rf ../unpacked && mkdir ../unpacked
    timed tar-x tar -xf ../wavs.tar -C ../unpacked
    remove_dump
    timed bankdump "$dump"
    timed bankdump-over-its-wavs "$dump"
    timed bankbuild-replacing "$bankbuild"
    rm -f sfx.SDT sfx.RAW
    timed bankbuild-no-bank "$bankbuild"
  done
  cmp -s sfx.RAW ../sfx.RAW.orig && cmp -s sfx.SDT ../sfx.SDT.orig ||
    { echo "run.sh: the rebuilt bank differs from the original" >&2; exit 1; }
  echo "   $b_count WAV files, $(( $(stat -c %s ../wavs.tar) / 1048576 )) MiB as tar, best of $runs runs"
  report "$label" "$max_size" bankdump tar-x bankdump-over-its-wavs tar-x bankbuild-replacing tar-x \
    bankbuild-no-bank tar-x
  cd "$work"
  rm -rf "$dir"
}

mkdir -p "$work"
for c in $cases; do
  case $c in
    a) run_large_case ;;
    b) run_small_case ;;
    *) echo "run.sh: unknown case '$c' (a or b)" >&2; exit 2 ;;
  esac
done
rm -f "$work/rss"
