#!/usr/bin/env bash
# Installs what is missing, builds the programs and the database, and
# compiles the Argentine locale into the build tree. Safe to run again.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
BUILD=${BUILD_DIR:-$ROOT/build}

PACKAGES=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n
  qtkeychain-qt6-dev libssl-dev zlib1g-dev
  fonts-liberation fonts-wine fonts-dejavu-core fontconfig
  locales libc-bin
  xvfb xauth poppler-utils
  libgl-dev
  # The program's icon in every size, drawn from its SVG at build time.
  librsvg2-bin
  # The package target: CPack reads the programs' library needs with `file`
  # and dpkg-shlibdeps (dpkg-dev, through build-essential).
  file
  # The formatting check of scripts/test.sh (the repository's .clang-format).
  clang-format
  # The office mode: the client library of the PostgreSQL server.
  libpq-dev
)
# The test command's server pass runs a throwaway PostgreSQL 15 server.
if [ "${BUILD_TESTING:-OFF}" = ON ] && [ "${RETEN_SIN_SERVIDOR:-0}" = 0 ]; then
  PACKAGES+=(postgresql-15)
fi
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

# The database engine: SQLCipher 4 (current and maintained) comes from the
# release's own backports suite, enabled on the mirror the machine already
# uses when it is missing.
. /etc/os-release
BACKPORTS="${VERSION_CODENAME}-backports"
engine_version() { dpkg-query -W -f='${Version}' "$1" 2>/dev/null || true; }
if [[ "$(engine_version libsqlcipher-dev)" != 4.* ]] || [ -z "$(engine_version sqlcipher)" ]; then
  if ! grep -rqs -- "$BACKPORTS" /etc/apt/sources.list /etc/apt/sources.list.d/; then
    # deb822 (`URIs:`) and one-line (`deb URI suite`) sources; missing files are fine.
    mirror=$(
      { cat /etc/apt/sources.list.d/*.sources 2>/dev/null | awk '/^URIs:/ {print $2}' || true
        cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
          awk '/^deb / {print $2}' || true
      } | grep -v -- '-security' | grep -i debian | head -n1 || true)
    if [ -z "$mirror" ]; then
      echo "No se encontró el servidor de Debian en las fuentes de apt" >&2
      exit 1
    fi
    echo "Habilitando $BACKPORTS en $mirror"
    echo "deb $mirror $BACKPORTS main" > "/etc/apt/sources.list.d/$BACKPORTS.list"
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends -t "$BACKPORTS" libsqlcipher-dev sqlcipher
fi

# Argentine regional settings with a four-digit year in the short date.
mkdir -p "$BUILD/locale"
if [ ! -f "$BUILD/locale/es_AR.UTF-8/LC_TIME" ] || [ scripts/locale/es_AR -nt "$BUILD/locale/es_AR.UTF-8/LC_TIME" ]; then
  localedef -i scripts/locale/es_AR -f UTF-8 "$BUILD/locale/es_AR.UTF-8"
fi

# The tests and measurements are built unless BUILD_TESTING=OFF is given.
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING="${BUILD_TESTING:-ON}" >/dev/null
cmake --build "$BUILD" -j"$(nproc)"
