#!/usr/bin/env bash
# Installs what is missing, builds the release preset and starts ZELK Messenger against the
# local ZELK service (started here unless --server or ZELK_SERVER_URL names another one).
# Without a display the app runs under Xvfb with a private keyring, and a screenshot of its
# window is saved to build/zelk-screenshot.png.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh
cmake --preset release > /dev/null
cmake --build --preset release

if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    XDG_RUNTIME_DIR="$(mktemp -d)"
    export XDG_RUNTIME_DIR
fi

pids=()
# Stops what this script started, newest first (the app before its display).
cleanup() {
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill -- "${pids[i]}" 2> /dev/null || true
    done
}
trap cleanup EXIT

# The local service, unless another service is named or one already answers on its port.
server_named=${ZELK_SERVER_URL:-}
for argument in "$@"; do
    case "$argument" in --server|--server=*) server_named=yes ;; esac
done
devserver=build/release/server/zelk-devserver
if [ -z "$server_named" ] && [ -x "$devserver" ] \
    && ! curl -s -o /dev/null --max-time 2 http://127.0.0.1:8787/; then
    "$devserver" --port 8787 --demo &
    pids+=($!)
    sleep 1
fi

app=(build/release/host/zelk "$@")

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    "${app[@]}"
    exit
fi

screenshot=build/zelk-screenshot.png
display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1280x900x24 -nolisten tcp > /dev/null 2>&1 &
pids+=($!)
export DISPLAY="$display"
sleep 1

# No desktop session means no credential store: the app gets its own keyring, kept between
# runs so that a signed-in session survives.
# It runs in a session of its own so that stopping it stops its bus and keyring too.
ZELK_KEYRING_HOME="$PWD/build/headless-home" setsid scripts/with-keyring.sh "${app[@]}" &
app_pid=$!
pids+=("-$app_pid")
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
