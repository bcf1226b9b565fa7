#!/usr/bin/env bash
# Installs what is missing, builds the release preset and starts ZELK Messenger against the
# local ZELK service (started here, with its demo people and chats, unless --server or
# ZELK_SERVER_URL names another service or one already answers on its port). The service
# stops when the app exits.
# Without a desktop credential store the app gets a private keyring kept in
# build/headless-home. Without a display the app runs under Xvfb and a screenshot of its
# window is saved to build/zelk-screenshot.png; ZELK_DEMO_SIGNIN=1 first signs in there
# with the demo account by typing into the window.
# --as NAME starts the app as a second person beside the first: its own home folder, settings
# and private keyring in build/people/NAME, against the same local service.
# ./run.sh --install-desktop-entry builds, then adds ZELK Messenger to the desktop's
# applications (its .desktop entry and icon in the user's folders) and exits; nothing else
# touches those folders.
set -euo pipefail
cd "$(dirname "$0")"

person=""
install_desktop_entry=
arguments=()
while [ $# -gt 0 ]; do
    case "$1" in
        --as)
            [ $# -ge 2 ] || { echo "--as needs a name" >&2; exit 2; }
            person="$2"
            shift 2
            ;;
        --as=*)
            person="${1#--as=}"
            shift
            ;;
        --install-desktop-entry)
            install_desktop_entry=yes
            shift
            ;;
        *)
            arguments+=("$1")
            shift
            ;;
    esac
done
# The name becomes a folder name: letters, digits, "-" and "_" only.
if [ -n "$person" ] && ! [[ "$person" =~ ^[A-Za-z0-9_-]+$ ]]; then
    echo "--as: a name of letters, digits, \"-\" and \"_\" only" >&2
    exit 2
fi

scripts/install-deps.sh
cmake --preset release > /dev/null
cmake --build --preset release --target zelk zelk-devserver

if [ -n "$install_desktop_entry" ]; then
    data_home="${XDG_DATA_HOME:-$HOME/.local/share}"
    install -D -m 644 build/release/host/app.zelk.Messenger.desktop \
        "$data_home/applications/app.zelk.Messenger.desktop"
    install -D -m 644 build/release/host/app.zelk.Messenger.svg \
        "$data_home/icons/hicolor/scalable/apps/app.zelk.Messenger.svg"
    if command -v update-desktop-database > /dev/null; then
        update-desktop-database "$data_home/applications" || true
    fi
    echo "ZELK Messenger is now among the applications: $data_home/applications/app.zelk.Messenger.desktop"
    exit 0
fi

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

demo_login=demo
demo_password=zelk-demo
local_service=http://127.0.0.1:8787

# The local service, unless another service is named or one already answers on its port.
server_named=${ZELK_SERVER_URL:-}
for argument in "${arguments[@]}"; do
    case "$argument" in --server|--server=*) server_named=yes ;; esac
done
app=(build/release/host/zelk "${arguments[@]}")
if [ -z "$server_named" ]; then
    app+=(--server "$local_service")
    if ! curl -s -o /dev/null --max-time 2 "$local_service/"; then
        data_dir="${XDG_DATA_HOME:-$HOME/.local/share}/zelk-devserver"
        mkdir -p "$data_dir"
        build/release/server/zelk-devserver --host 127.0.0.1 --port 8787 --data "$data_dir" \
            --demo --demo-password "$demo_password" &
        server_pid=$!
        pids+=("$server_pid")
        for _ in $(seq 100); do
            curl -s -o /dev/null --max-time 1 "$local_service/" && break
            kill -0 "$server_pid" 2> /dev/null || { echo "The local service did not start" >&2; exit 1; }
            sleep 0.2
        done
        curl -s -o /dev/null --max-time 1 "$local_service/" \
            || { echo "The local service does not answer at $local_service" >&2; exit 1; }
    fi
    echo "Local ZELK service at $local_service: demo login \"$demo_login\", password \"$demo_password\""
fi

# Whether a Secret Service answers (or can be started) on the session bus.
has_secret_service() {
    [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || return 1
    local names
    names="$(timeout 3 dbus-send --session --print-reply --dest=org.freedesktop.DBus \
        /org/freedesktop/DBus org.freedesktop.DBus.ListNames 2> /dev/null || true)"
    names+="$(timeout 3 dbus-send --session --print-reply --dest=org.freedesktop.DBus \
        /org/freedesktop/DBus org.freedesktop.DBus.ListActivatableNames 2> /dev/null || true)"
    grep -q '"org.freedesktop.secrets"' <<< "$names"
}

# No credential store means a private keyring, kept between runs so that a signed-in
# session survives.
keyring=()
screenshot=build/zelk-screenshot.png
if [ -n "$person" ]; then
    # Everything the app keeps goes to the person's own home: the stored session (in a keyring
    # of its own, on a bus and runtime folder of its own), the settings, the window's place.
    person_home="$PWD/build/people/$person"
    mkdir -p "$person_home"
    chmod 700 "$person_home"
    export ZELK_KEYRING_HOME="$person_home"
    export XDG_CONFIG_HOME="$person_home/.config"
    export XDG_DATA_HOME="$person_home/.local/share"
    export XDG_CACHE_HOME="$person_home/.cache"
    XDG_RUNTIME_DIR="$(mktemp -d)"
    export XDG_RUNTIME_DIR
    keyring=(scripts/with-keyring.sh)
    demo_login="$person"
    screenshot="build/zelk-screenshot-$person.png"
    echo "As \"$person\": session, settings and keyring kept in build/people/$person"
elif [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] || ! has_secret_service; then
    export ZELK_KEYRING_HOME="$PWD/build/headless-home"
    keyring=(scripts/with-keyring.sh)
fi

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    "${keyring[@]}" "${app[@]}"
    exit
fi

display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1280x900x24 -nolisten tcp > /dev/null 2>&1 &
pids+=($!)
export DISPLAY="$display"
sleep 1

# In a session of its own, so that stopping it stops its bus and keyring too.
setsid "${keyring[@]}" "${app[@]}" &
app_pid=$!
pids+=("-$app_pid")
sleep "${ZELK_SCREENSHOT_DELAY:-4}"
window_id="$(xwininfo -root -tree | awk '/"ZELK Messenger"/ { print $1; exit }')"
if [ "${ZELK_DEMO_SIGNIN:-}" = 1 ] && [ -n "$window_id" ]; then
    # Types into the sign-in form as a person would; a stored session skips it.
    xdotool windowfocus --sync "$window_id" 2> /dev/null || true
    xdotool type --delay 20 "$demo_login"
    xdotool key Return
    xdotool type --delay 20 "$demo_password"
    xdotool key Return
    sleep 3
fi
if kill -0 "$app_pid" 2> /dev/null; then
    import -window "${window_id:-root}" "$screenshot"
    echo "No display: ran the app under Xvfb and saved a screenshot to $screenshot"
else
    wait "$app_pid" || true
    echo "The app exited before its window could be captured" >&2
    exit 1
fi
