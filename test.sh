#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh -DHV_TESTS=ON
export QT_QPA_PLATFORM=offscreen
# Huge pages for the tests' servers only when asked for (HV_HUGE_PAGES=1).
tools/huge-pages.sh "$(nproc)" ctest --test-dir build --output-on-failure -j"$(nproc)" "$@"
