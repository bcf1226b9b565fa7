#!/usr/bin/env bash
# Fails, printing each difference, when a C++ source of the app, the service, the host, the
# tests or the benchmarks is not formatted as the repository's .clang-format says.
# To reformat: clang-format -i FILE…
set -euo pipefail
cd "$(dirname "$0")/.."
find src server host tests bench \( -name '*.cpp' -o -name '*.h' \) -print0 \
    | xargs -0 clang-format --dry-run -Werror
