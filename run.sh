#!/usr/bin/env bash
# Installs what is missing, builds the release preset and starts ZELK Messenger.
# Without a display the app runs under Xvfb and a screenshot of its window is saved.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh
cmake --preset release > /dev/null
cmake --build --preset release

if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    XDG_RUNTIME_DIR="$(mktemp -d)"
    export XDG_RUNTIME_DIR
fi

app=(build/release/host/zelk "$@")

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    exec "${app[@]}"
fi

screenshot=build/zelk-screenshot.png
display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1280x900x24 -nolisten tcp > /dev/null 2>&1 &
xvfb_pid=$!
app_pid=
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2> /dev/null || true
    kill "$xvfb_pid" 2> /dev/null || true
}
trap cleanup EXIT

export DISPLAY="$display"
sleep 1
"${app[@]}" &
app_pid=$!
sleep "${ZELK_SCREENSHOT_DELAY:-4}"
if kill -0 "$app_pid" 2> /dev/null; then
    window_id="$(xwininfo -root -tree | awk '/"ZELK Messenger"/ { print $1; exit }')"
    import -window "${window_id:-root}" "$screenshot"
    echo "No display: ran the app under Xvfb and saved a screenshot to $screenshot"
else
    wait "$app_pid" || true
    echo "The app exited before its window could be captured" >&2
    exit 1
fi
