#!/usr/bin/env bash
# Installs every Debian package that building, testing and running ZELK needs.
# Idempotent: returns at once when everything is already there.
set -euo pipefail

packages=(
    build-essential cmake ninja-build ccache clang-format qt6-declarative-dev-tools
    qt6-base-dev qt6-declarative-dev qt6-websockets-dev qt6-multimedia-dev
    qt6-httpserver-dev qt6-svg-dev qcoro-qt6-dev qtkeychain-qt6-dev libsecret-1-0
    libqt6sql6-sqlite qt6-qpa-plugins
    qml6-module-qtquick-controls qml6-module-qtquick-layouts qml6-module-qtquick-window
    qml6-module-qtquick-templates qml6-module-qtquick-dialogs qml6-module-qtqml-workerscript
    qml6-module-qtmultimedia qml6-module-qtquick-shapes qml6-module-qt5compat-graphicaleffects
    qml6-module-qt-labs-platform qml6-module-qtqml qml6-module-qt-labs-folderlistmodel
    libgl1-mesa-dri xvfb xauth x11-utils imagemagick gnome-keyring dbus-x11 dbus-daemon libsecret-tools
    gstreamer1.0-plugins-good gstreamer1.0-plugins-bad gstreamer1.0-libav
    pulseaudio pulseaudio-utils gstreamer1.0-pulseaudio
    fonts-roboto fonts-noto-color-emoji ffmpeg curl xdotool python3 zlib1g-dev
    qt6-xdgdesktopportal-platformtheme
)

# One dpkg query for all packages; those not reported as installed are missing.
installed="$(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null \
    | awk '/ install ok installed$/ { print $1 }' || true)"
missing=()
for package in "${packages[@]}"; do
    grep -qx "$package" <<< "$installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}"
