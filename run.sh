#!/usr/bin/env bash
# Installs what is missing, builds, and starts the language launcher (without
# a display, the Chinese build under Xvfb: the launcher ends as soon as it has
# started a build, which would end the Xvfb session with it).
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh -DHV_TESTS=OFF
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display: starting under Xvfb"
  exec xvfb-run -a -s "-screen 0 1280x800x24" build/dist/CH/Halvanta
fi
exec build/dist/Lingate
