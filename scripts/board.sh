#!/usr/bin/env bash
# Talks to the board simulator of a running scripts/run.sh (same MARLO_ROOT
# or XDG_DATA_HOME), for the screens that follow the needle by hand:
#   board.sh hand DX DY            moves the head by hand DX, DY inches from
#                                  where it stands (a drive that holds keeps
#                                  its axis)
#   board.sh threadbreak on|off    the thread sensor reports a break, or not
#   board.sh limit x|y on|off      the limit switch of an axis
#   board.sh status                the simulator's state, positions in inches
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=run-paths.sh
. "$here/run-paths.sh"

usage() {
  sed -n '4,10s/^# \{0,1\}//p' "$0" >&2
  exit 2
}

if [ ! -p "$run_board_control" ]; then
  echo "board.sh: no board simulator of scripts/run.sh at $run_board" >&2
  exit 1
fi

# Sends one command line; a simulator that no longer reads is not waited for.
send() { timeout 2 bash -c 'printf "%s\n" "$1" >"$2"' _ "$1" "$run_board_control"; }

# Sends one command and prints what the simulator answered to it: the lines
# its log gained up to the state that a "status" after it prints.
ask() {
  local before
  before=$(stat -c %s "$run_board_log")
  send "$1"
  [ "$1" = status ] || send status
  for _ in $(seq 50); do
    if tail -c +"$((before + 1))" "$run_board_log" | grep -q '^relays '; then
      tail -c +"$((before + 1))" "$run_board_log" | sed -n '/^X pos /,/^relays /p;/^[a-z].*:/p' | grep -v '^[0-9.]* ms '
      return 0
    fi
    sleep 0.1
  done
  echo "board.sh: the simulator did not answer" >&2
  return 1
}

# The counter of an axis (X or Y) in a status answer.
counter() { awk -v axis="$1" '$1 == axis && $2 == "pos" { print $3; exit }'; }

inches() { awk -v c="$1" -v r="$simulator_counts_per_inch" 'BEGIN { printf "%.2f", c / r }'; }

show() {
  local answer=$1 x y
  x=$(counter X <<<"$answer")
  y=$(counter Y <<<"$answer")
  printf '%s\nhead at %s in, %s in (counters %s, %s)\n' "$answer" "$(inches "$x")" "$(inches "$y")" "$x" "$y"
}

onoff() {
  case "$1" in on) echo 1 ;; off) echo 0 ;; *) usage ;; esac
}

[ $# -ge 1 ] || usage
case "$1" in
  hand)
    [ $# -eq 3 ] || usage
    answer=$(ask status)
    moves=$(awk -v dx="$2" -v dy="$3" -v r="$simulator_counts_per_inch" \
      'BEGIN { if (dx !~ /^[-+]?[0-9]*\.?[0-9]+$/ || dy !~ /^[-+]?[0-9]*\.?[0-9]+$/) exit 1;
               printf "%d %d", (dx < 0 ? -1 : 1) * int((dx < 0 ? -dx : dx) * r + 0.5),
                                (dy < 0 ? -1 : 1) * int((dy < 0 ? -dy : dy) * r + 0.5) }') || usage
    x=$(( $(counter X <<<"$answer") + ${moves% *} ))
    y=$(( $(counter Y <<<"$answer") + ${moves#* } ))
    show "$(ask "hand $x $y")"
    ;;
  threadbreak)
    [ $# -eq 2 ] || usage
    show "$(ask "threadbreak $(onoff "$2")")"
    ;;
  limit)
    [ $# -eq 3 ] && { [ "$2" = x ] || [ "$2" = y ]; } || usage
    show "$(ask "limit $2 $(onoff "$3")")"
    ;;
  status)
    [ $# -eq 1 ] || usage
    show "$(ask status)"
    ;;
  *) usage ;;
esac
