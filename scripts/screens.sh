#!/usr/bin/env bash
# Renders the main screens and the themed controls, light and dark, to build/screens/*.png.
# Uses the debug preset's build (./test.sh builds it).
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${ZELK_BUILD_DIR:-build/debug}
cmake --build "$build_dir" --target render_screens render_attachments render_messages \
    render_recording
XDG_RUNTIME_DIR="$(mktemp -d)"
export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
QT_QPA_PLATFORM=offscreen "$build_dir/tests/app/render_screens" build/screens
QT_QPA_PLATFORM=offscreen "$build_dir/tests/widgets/render_messages" build/screens
QT_QPA_PLATFORM=offscreen scripts/with-test-microphone.sh "$build_dir/tests/widgets/render_attachments" \
    build/screens
# The looping video-note draft is drawn only in a window with GL: a virtual X display.
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x800x24" scripts/with-test-microphone.sh \
    "$build_dir/tests/features/chat/render_recording" build/screens
echo "Screens saved to build/screens/"
