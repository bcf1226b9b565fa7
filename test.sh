#!/usr/bin/env bash
# Installs what is missing, builds the debug preset and runs every test through CTest,
# the style checks (clang-format, qmllint) among them. ZELK_TEST_PRESET=asan runs the same
# suite built with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh

XDG_RUNTIME_DIR="$(mktemp -d)"
export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT

preset="${ZELK_TEST_PRESET:-debug}"
cmake --preset "$preset"
cmake --build --preset "$preset"
ctest --preset "$preset" -j "$(nproc)" "$@"
