# Shared by the benchmark scripts (sourced, not run): timing one command and
# keeping the best and worst of several passes. Needs $work (a scratch folder) and
# /usr/bin/time (Debian package 'time').

# Runs a command in the current folder after a `sync` (so earlier write-back does
# not land on it); prints "<seconds> <peak RSS in KiB>".
measure() {
  sync
  local start end
  start=$EPOCHREALTIME
  /usr/bin/time -f '%M' -o "$work/rss" "$@" >/dev/null
  end=$EPOCHREALTIME
  echo "$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f", e - s }') $(cat "$work/rss")"
}

min() { awk -v a="$1" -v b="$2" 'BEGIN { print (a == "" || b < a) ? b : a }'; }
max() { awk -v a="$1" -v b="$2" 'BEGIN { print (a == "" || b > a) ? b : a }'; }
