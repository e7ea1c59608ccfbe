# Sourced by the run and test scripts: starts a private PulseAudio daemon with a null sink when
# the machine has no sound server, so ALSA's default device (and PortAudio with it) reaches it.
# stop_private_pulse ends only the server this shell started (its runtime folder is kept here):
# the user's own is never touched.
rbx_private_pulse_dir=""

start_private_pulse() {
  if pactl info >/dev/null 2>&1; then
    return 0
  fi
  command -v pulseaudio >/dev/null 2>&1 || return 1
  export XDG_RUNTIME_DIR="${RBX_PULSE_DIR:-$(mktemp -d /tmp/rbx-pulse.XXXXXX)}"
  chmod 700 "$XDG_RUNTIME_DIR"
  export PULSE_RUNTIME_PATH="$XDG_RUNTIME_DIR/pulse"
  pulseaudio --daemonize=yes --exit-idle-time=-1 --system=false --disallow-exit \
    -n --load="module-native-protocol-unix" --load="module-null-sink sink_name=rbx_null" \
    --load="module-always-sink" >/dev/null 2>&1 || return 1
  rbx_private_pulse_dir="$XDG_RUNTIME_DIR"
  for _ in $(seq 1 50); do
    pactl info >/dev/null 2>&1 && break
    sleep 0.1
  done
  pactl set-default-sink rbx_null >/dev/null 2>&1 || true
  server_realtime
  pactl info >/dev/null 2>&1
}

# A desktop's broker runs its sound server's threads real-time (priority 5, the server's own ask);
# the private one gets the same where allowed, or on a busy machine the server, not the program,
# would be the one that falls behind.
server_realtime() {
  local pid
  pid="$(cat "$PULSE_RUNTIME_PATH/pid" 2>/dev/null)" || return 0
  for task in /proc/"$pid"/task/*; do
    chrt -f -p 5 "${task##*/}" >/dev/null 2>&1 || true
  done
}

stop_private_pulse() {
  [ -n "$rbx_private_pulse_dir" ] || return 0
  XDG_RUNTIME_DIR="$rbx_private_pulse_dir" PULSE_RUNTIME_PATH="$rbx_private_pulse_dir/pulse" \
    pulseaudio --kill >/dev/null 2>&1 || true
  rbx_private_pulse_dir=""
}
