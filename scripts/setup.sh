#!/usr/bin/env bash
# Installs what is missing, builds the programs and the database, and
# compiles the Argentine locale into the build tree. Safe to run again.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
BUILD=${BUILD_DIR:-$ROOT/build}

PACKAGES=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools
  libsqlcipher-dev qtkeychain-qt6-dev
  fonts-liberation fonts-wine fontconfig
  locales libc-bin
  xvfb xauth poppler-utils
  libgl-dev
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Instalando: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Argentine regional settings with a four-digit year in the short date.
mkdir -p "$BUILD/locale"
if [ ! -f "$BUILD/locale/es_AR.UTF-8/LC_TIME" ] || [ scripts/locale/es_AR -nt "$BUILD/locale/es_AR.UTF-8/LC_TIME" ]; then
  localedef -i scripts/locale/es_AR -f UTF-8 "$BUILD/locale/es_AR.UTF-8"
fi

cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j"$(nproc)"
