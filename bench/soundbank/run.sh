#!/usr/bin/env bash
# Times bankdump and bankbuild beside the floor of copying sfx.RAW with cp in the
# same folder, and reports their peak memory. Run by hand (heavy: about 2 GiB of
# writes per pass), never by CI:
#
#   bash bench/soundbank/run.sh            # uses build-sb, banks under /tmp
#   BUILD_DIR=build RUNS=5 bash bench/soundbank/run.sh
#
# Cases: (a) about 1 GiB in 4000 samples (16 KiB to 496 KiB, one of 16 MiB);
#        (b) 100000 samples of 2 bytes to 2 KiB.
# Each time is the best of RUNS passes with a warm page cache; `sync` runs before
# every timed command so that earlier write-back does not land on it. The floor is
# cp to a new file (cp copies inside the kernel with copy_file_range); replacing
# an existing file costs more on ext4, so cp over an existing copy is shown too.
# bankbuild waits for the new bank to reach the disk before it replaces the old
# one; "cp + sync" is the copy floor with that same wait. bankbuild runs both
# replacing a bank and in a folder without one.
# Targets: (a) both tools within 1.3x of cp; peak memory at most the largest
# sample plus 8 MiB.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD_DIR:-$root/build-sb}
case $build in /*) ;; *) build=$root/$build ;; esac
work=${BENCH_DIR:-/tmp/cvx-bank-bench}
runs=${RUNS:-3}

cmake --build "$build" --target bankdump bankbuild sb_bank_generator >/dev/null
dump=$build/bankdump/bankdump
bankbuild=$build/bankbuild/bankbuild
gen=$build/bench/soundbank/sb_bank_generator
[ -x /usr/bin/time ] || { echo "run.sh: needs /usr/bin/time (Debian package 'time')" >&2; exit 1; }

source "$root/bench/timing.sh"

run_case() {
  local label=$1 count=$2 min_size=$3 max_size=$4 largest=$5
  local dir=$work/$label
  rm -rf "$dir"
  mkdir -p "$dir"
  cd "$dir"
  echo "== $label: $("$gen" . "$count" "$min_size" "$max_size" "$largest")"
  local raw_bytes largest_sample
  raw_bytes=$(stat -c %s sfx.RAW)
  largest_sample=$(( largest > max_size ? largest : max_size ))
  cat sfx.RAW >/dev/null

  local t_cp="" t_cpover="" t_cpsync="" t_dump="" t_build="" t_fresh="" m_dump="" m_build="" m_fresh=""
  for ((i = 1; i <= runs; i++)); do
    rm -f copy.RAW
    read -r t m < <(measure cp sfx.RAW copy.RAW)
    t_cp=$(min "$t_cp" "$t")
    # cp again over the copy: replacing an existing file costs more on ext4
    # (the old blocks are freed and the new data is pushed to the disk early).
    read -r t m < <(measure cp sfx.RAW copy.RAW)
    t_cpover=$(min "$t_cpover" "$t")
    # cp to a new file and wait for its data to reach the disk, as bankbuild does
    # before it puts the new bank in place.
    rm -f copy.RAW
    read -r t m < <(measure sh -c 'cp sfx.RAW copy.RAW && sync copy.RAW')
    t_cpsync=$(min "$t_cpsync" "$t")

    rm -f sfx.INF
    find . -maxdepth 1 -name 'sfx*.wav' -delete
    read -r t m < <(measure "$dump")
    t_dump=$(min "$t_dump" "$t"); m_dump=$(max "$m_dump" "$m")

    # Replaces sfx.SDT and sfx.RAW with the same bank (it was packed).
    read -r t m < <(measure "$bankbuild")
    t_build=$(min "$t_build" "$t"); m_build=$(max "$m_build" "$m")

    # The same into a folder without a previous bank.
    rm -f sfx.SDT sfx.RAW
    read -r t m < <(measure "$bankbuild")
    t_fresh=$(min "$t_fresh" "$t"); m_fresh=$(max "$m_fresh" "$m")
  done
  cmp -s sfx.RAW copy.RAW || { echo "run.sh: the rebuilt sfx.RAW differs from the original" >&2; exit 1; }

  awk -v cp="$t_cp" -v cpo="$t_cpover" -v cps="$t_cpsync" -v d="$t_dump" -v b="$t_build" -v f="$t_fresh" \
      -v md="$m_dump" -v mb="$m_build" -v mf="$m_fresh" \
      -v bytes="$raw_bytes" -v big="$largest_sample" -v runs="$runs" 'BEGIN {
    mib = 1048576
    printf "   sfx.RAW %.1f MiB, largest sample %.2f MiB, best of %d runs\n", bytes / mib, big / mib, runs
    printf "   %-26s %8s %8s %10s %10s %14s\n", "", "seconds", "vs cp", "vs cp+sync", "peak MiB", "peak-largest"
    printf "   %-26s %8.3f %8s\n", "cp to a new file", cp, "1.00x"
    printf "   %-26s %8.3f %7.2fx\n", "cp over an existing copy", cpo, cpo / cp
    printf "   %-26s %8.3f %7.2fx\n", "cp + sync of the copy", cps, cps / cp
    printf "   %-26s %8.3f %7.2fx %10s %10.1f %10.1f MiB\n", "bankdump", d, d / cp, "", md / 1024, (md * 1024 - big) / mib
    printf "   %-26s %8.3f %7.2fx %9.2fx %10.1f %10.1f MiB\n", "bankbuild, replacing bank", b, b / cp, b / cps, mb / 1024, (mb * 1024 - big) / mib
    printf "   %-26s %8.3f %7.2fx %9.2fx %10.1f %10.1f MiB\n", "bankbuild, no prior bank", f, f / cp, f / cps, mf / 1024, (mf * 1024 - big) / mib
  }'
  cd "$work"
  rm -rf "$dir"
}

mkdir -p "$work"
run_case a-1GiB-4000 4000 16384 507904 16777216
run_case b-100000-small 100000 2 2048 0
rm -f "$work/rss"
