#!/usr/bin/env bash
# Installs what is missing, builds the debug preset and runs every test through CTest.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh

XDG_RUNTIME_DIR="$(mktemp -d)"
export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT

cmake --preset debug
cmake --build --preset debug
ctest --preset debug -j "$(nproc)" "$@"
