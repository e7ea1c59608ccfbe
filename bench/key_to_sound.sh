#!/usr/bin/env bash
# Hot key and click to the first recorded sample, the real program beside paplay's whole process and
# Debian's linux-show-player in the same rounds:
#   bench/key_to_sound.sh [build dir] [--rounds N] [--idle-rounds N] [--idle-seconds S] [--before PROGRAM] [--no-other-player]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:-$here/../build/RelWithDebInfo}" && pwd)"
shift || true
unset QT_QPA_PLATFORM PULSE_SERVER WAYLAND_DISPLAY
exec /usr/bin/python3 "$here/key_to_sound.py" "$build/src/rallybox" "$@"
