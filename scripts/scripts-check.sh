#!/usr/bin/env bash
# Checks that the start and test scripts keep the user's things: a sound server the tests did not
# start still answers after them, and start.sh keeps the program folder outside the build tree.
# Exits non-zero on any failure.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
work="$(mktemp -d /tmp/rbx-scripts-check.XXXXXX)"
fail() {
  echo "scripts check: $*" >&2
  exit 1
}

# The user's sound server, in a runtime folder of its own; nothing of the caller's answers here.
unset PULSE_SERVER DISPLAY WAYLAND_DISPLAY
export XDG_RUNTIME_DIR="$work/user"
export PULSE_RUNTIME_PATH="$XDG_RUNTIME_DIR/pulse"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# shellcheck source=private-pulse.sh
source "$root/scripts/private-pulse.sh"
trap 'stop_private_pulse; rm -rf "$work"' EXIT
if RBX_PULSE_DIR="$XDG_RUNTIME_DIR" start_private_pulse; then
  # The tests' start and end of the sound server, as test.sh runs them.
  bash -c 'source "$1"; start_private_pulse; stop_private_pulse' _ "$root/scripts/private-pulse.sh"
  pactl info >/dev/null 2>&1 || fail "the tests stopped a sound server they had not started"
else
  echo "scripts check: no sound server could be started; the sound-server check is skipped"
fi

where="$(env -u RALLYBOX_HOME -u XDG_DATA_HOME HOME="$work/home" bash "$root/scripts/start.sh" --where)"
case "$where/" in
"$root/build/"*) fail "start.sh keeps the program folder in the build tree: $where" ;;
esac
[ "$where" = "$work/home/.local/share/Rallybox" ] ||
  fail "start.sh does not use the user's data folder: $where"
echo "scripts check: passed"
