#!/usr/bin/env bash
# Shared by run.sh and test.sh: installs what is missing, then configures and
# builds. Usage: tools/setup.sh [extra cmake options]
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(cmake g++ clang make ninja-build qt6-base-dev qt6-charts-dev libqt6opengl6-dev libqt6sql6-psql libqt6sql6-sqlite qt6-svg-dev
  libgl-dev libzint-dev libfreexl-dev mdbtools-dev fonts-noto-cjk xvfb xauth ccache
  postgresql postgresql-contrib acl poppler-utils zbar-tools libgtest-dev libbenchmark-dev libpq-dev pkg-config
  python3-xlrd zlib1g-dev qt6-translations-l10n)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

JOBS=$(nproc)
# A new build folder builds with ninja: make starts a cmake process for every
# line it prints and every target's dependencies. A folder made by make before
# keeps its generator (cmake refuses to change it).
GENERATOR=()
[ -f build/CMakeCache.txt ] || GENERATOR=(-G Ninja)
cmake -S . -B build "${GENERATOR[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build build -j"$JOBS"
