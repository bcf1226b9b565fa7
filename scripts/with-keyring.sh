#!/usr/bin/env bash
# Runs a command on a private session bus with an unlocked gnome-keyring, so that the
# secure store works where no desktop session provides one (tests, headless runs).
# ZELK_KEYRING_HOME keeps the keyring between runs; otherwise a throwaway home is used.
set -euo pipefail

if [ -n "${ZELK_KEYRING_HOME:-}" ]; then
    mkdir -p "$ZELK_KEYRING_HOME"
    chmod 700 "$ZELK_KEYRING_HOME"
    export HOME="$ZELK_KEYRING_HOME"
else
    HOME="$(mktemp -d)"
    export HOME
    trap 'rm -rf "$HOME"' EXIT
fi

# The keyring is locked with a random key kept only in the keyring's own private home.
key_file="$HOME/.zelk-keyring-key"
if [ ! -s "$key_file" ]; then
    (umask 077 && head -c 24 /dev/urandom | base64 > "$key_file")
fi

dbus-run-session -- bash -c '
    gnome-keyring-daemon --unlock --components=secrets < "$1" > /dev/null
    shift
    "$@"' with-keyring "$key_file" "$@"
