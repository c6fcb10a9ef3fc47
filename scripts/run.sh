#!/usr/bin/env bash
# Installs what is needed, builds, and runs the kiosk against the board
# simulator:
#   - the program root is MARLO_ROOT when set, else a folder in the user's
#     data folder ($XDG_DATA_HOME/marlo, else ~/.local/share/marlo) that is
#     kept between runs, so quilts and patterns saved there survive; each run
#     refreshes its program data;
#   - the machine is a system root (MARLO_SYSROOT when set, else a temporary
#     one) with mains power and a charged battery, and the simulated board
#     as its /dev/ttyUSB0;
#   - without a DISPLAY the kiosk gets its own 768x1024 Xvfb;
#   - a fresh root starts calibrated to the simulated machine and with a
#     starter library (sample patterns, a quilt ready to sew, line patterns,
#     a picture); later runs leave the library to the operator;
#   - the USB drive is the folder usbdrive/ in the program root (unless
#     MARLO_USBDRIVE names another), always inserted;
#   - scripts/board.sh moves the head by hand and sets the thread and limit
#     sensors while it runs.
# MARLO_NO_BUILD=1 skips installing and building and runs what BUILD_DIR
# (default build/) holds.
# Ctrl-C ends the kiosk through its own shut-down, then everything this
# script started is stopped and its temporary folders removed.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
# shellcheck source=run-paths.sh
. "$here/scripts/run-paths.sh"
if [ -z "${MARLO_NO_BUILD:-}" ]; then
  "$here/scripts/install-deps.sh"
  "$here/scripts/build.sh"
fi
build="${BUILD_DIR:-$here/build}"
kiosk="$build/src/marlokiosk"
boardsim="$build/tools/boardsim"
mksamples="$build/tools/mksamples"
for program in "$kiosk" "$boardsim" "$mksamples"; do
  if [ ! -x "$program" ]; then
    echo "run.sh: $program was not built" >&2
    exit 1
  fi
done

work="$(mktemp -d /tmp/marlo-run-XXXXXX)"
app_pid="" sim_pid="" xvfb_pid="" sim_link=""

stop() {
  local pid=$1 patience=$2
  [ -n "$pid" ] || return 0
  kill -TERM "$pid" 2>/dev/null || return 0
  for _ in $(seq "$patience"); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

cleanup() {
  trap - INT TERM EXIT
  # The kiosk shuts down at its next idle step; the start-up runs to its end first.
  stop "$app_pid" 150
  stop "$sim_pid" 30
  stop "$xvfb_pid" 30
  if [ -n "$sim_link" ] && [ -L "$sim_link" ]; then rm -f "$sim_link"; fi
  rm -rf "$run_board"
  rm -rf "$work"
}
# Waits up to five seconds for a check (the remaining arguments) to pass while
# the program PID runs; shows its LOG and fails when it ends first.
await() {
  local pid=$1 log=$2
  shift 2
  for _ in $(seq 50); do
    "$@" && return 0
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  "$@" || { cat "$log" >&2; return 1; }
}

trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Program root with its data; a first start needs a machine slot number to
# load the configuration from its template.
root="$run_root"
fresh=""
[ -e "${root}conf/stitch.conf" ] || fresh=1
mkdir -p "$root"
"$here/scripts/install-data.sh" "$root"
[ -f "$root/conf/sysno" ] || echo 1 >"$root/conf/sysno"
if [ -n "$fresh" ]; then
  # The first start makes the machine slot from the template and gives its
  # resolutions the signs of the machine model: the simulated machine's
  # counts per inch make it a calibrated one.
  sed -i "s/^Xres=.*/Xres=$simulator_counts_per_inch/; s/^Yres=.*/Yres=$simulator_counts_per_inch/" \
    "${root}conf/stitch.conf.bak"
  "$mksamples" "$root" >/dev/null
  mkdir -p "${root}userdata/images"
  picture="${root}userdata/images/Sample Heart.png"
  [ -e "$picture" ] || "$here/tools/mkimages/mksamplepicture.sh" "$picture"
fi
export MARLO_ROOT="$root"
echo "run.sh: program root $root"

# The USB drive: a folder that is always inserted.
export MARLO_USBDRIVE="${MARLO_USBDRIVE:-${root}usbdrive}"
export MARLO_USBFOLDER=1
mkdir -p "$MARLO_USBDRIVE"/{patterns,blocks,quilts,images}
echo "run.sh: USB drive $MARLO_USBDRIVE (\"Load Designs\" reads its patterns/, blocks/ and quilts/)"

# The machine, with the simulated board where the adapter search finds it.
export MARLO_SYSROOT="${MARLO_SYSROOT:-$work/sys}"
"$here/scripts/install-sysroot.sh" "$MARLO_SYSROOT"
sim_link="$MARLO_SYSROOT/dev/ttyUSB0"
# In sessions of their own, so Ctrl-C reaches only the kiosk; this script
# stops them after it.
mkdir -p "$run_board"
setsid "$boardsim" "$sim_link" --control "$run_board_control" >"$run_board_log" 2>&1 &
sim_pid=$!
await "$sim_pid" "$run_board_log" test -L "$sim_link"
echo "run.sh: board simulator on $sim_link"
echo "run.sh: move the head by hand with: scripts/board.sh hand DX DY   (inches; also threadbreak on|off,"
echo "run.sh:   limit x|y on|off, status)"

if [ -z "${DISPLAY:-}" ]; then
  setsid Xvfb -displayfd 3 -screen 0 768x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  await "$xvfb_pid" "$work/xvfb.log" test -s "$work/display"
  export DISPLAY=":$(head -n1 "$work/display")"
  echo "run.sh: Xvfb on $DISPLAY"
fi

"$kiosk" "$@" &
app_pid=$!
status=0
wait "$app_pid" || status=$?
app_pid=""
exit "$status"
