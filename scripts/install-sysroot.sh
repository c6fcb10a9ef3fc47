#!/usr/bin/env bash
# Lays out a healthy machine under a system root (MARLO_SYSROOT) for a run
# without the real panel computer: mains power connected and a charged
# battery, in the files of every hardware model, so whichever model the
# program detects reads them. Models without a battery read none of them.
# Files already there are kept, so a root prepared by hand stays as it is.
# Usage: install-sysroot.sh SYSROOT
set -euo pipefail
if [ $# -ne 1 ] || [ -z "$1" ]; then
  echo "usage: $0 SYSROOT" >&2
  exit 2
fi
sysroot="${1%/}"

put() {
  local file="$sysroot$1"
  shift
  [ -e "$file" ] && return 0
  # Every end-to-end test lays out a root: no more processes than needed.
  [ -d "${file%/*}" ] || mkdir -p "${file%/*}"
  printf '%s\n' "$@" >"$file"
}

# The ACPI battery state: the oldest model takes the charge in percent from
# columns 26 to 28 of the fifth line, the next one the capacity in mWh
# (full at 3800) from its third field.
acpi_state() {
  printf 'present:                 yes\ncapacity state:          ok\ncharging state:          charged\n'
  printf 'present rate:            0 mW\nremaining capacity:      %s mWh\n' "$1"
}
put /proc/acpi/battery/BAT1/state "$(acpi_state 100)"
put /proc/acpi/battery/BAT0/state "$(acpi_state 3800)"

# Mains adapter: "on-line" in the state column, or online 1.
for adapter in AC ADP1; do
  put "/proc/acpi/ac_adapter/$adapter/state" "state:                   on-line"
done
for adapter in AC AC0 ADP ADP1; do
  put "/sys/class/power_supply/$adapter/online" 1
done

# Charge counters at or above every model's full scale (the program caps the
# charge at 100%), and batteries that are not discharging.
for battery in BAT0 BAT1 BAT2; do
  put "/sys/class/power_supply/$battery/charge_now" 5000000
  put "/sys/class/power_supply/$battery/energy_now" 42000000
  put "/sys/class/power_supply/$battery/status" Full
done

# Memory to spare: the library browser opens no file when little is free.
put /proc/meminfo "MemTotal:        2048000 kB" "MemFree:         1024000 kB" \
  "Buffers:           16000 kB" "Cached:           256000 kB"

# The program's background battery readers write their results here.
mkdir -p "$sysroot/tmp" "$sysroot/dev"
