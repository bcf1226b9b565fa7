#!/usr/bin/env bash
# Runs a command beside a private PulseAudio server whose default source is a test
# microphone: a null sink "vsink" whose monitor is remapped as the source "vmic" (clients
# list no ".monitor" source). Whatever is played to vsink, for example with
# `paplay -d vsink tone.wav`, is what the microphone hears. Works without a desktop session,
# also as root; the server is stopped by its pid when the command ends.
set -euo pipefail

work="$(mktemp -d)"
export XDG_RUNTIME_DIR="$work/run" HOME="$work/home"
mkdir -p -m 700 "$XDG_RUNTIME_DIR" "$HOME"
unset PULSE_SERVER

cat > "$work/default.pa" <<'PA'
load-module module-native-protocol-unix
load-module module-null-sink sink_name=vsink rate=44100 channels=2
load-module module-remap-source master=vsink.monitor source_name=vmic
set-default-sink vsink
set-default-source vmic
PA

pulseaudio --daemonize=no --system=false --exit-idle-time=-1 -n -F "$work/default.pa" \
    > "$work/pulseaudio.log" 2>&1 &
server_pid=$!
stop_server() {
    kill "$server_pid" 2> /dev/null || true
    wait "$server_pid" 2> /dev/null || true
    rm -rf "$work"
}
trap stop_server EXIT

for _ in $(seq 50); do
    pactl info > /dev/null 2>&1 && break
    kill -0 "$server_pid" 2> /dev/null || { cat "$work/pulseaudio.log" >&2; exit 1; }
    sleep 0.1
done
pactl info > /dev/null

"$@"
