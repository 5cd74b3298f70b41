#!/usr/bin/env bash
# Sets everything up and runs every test. With SANITIZERS=1 it then builds
# everything a second time with AddressSanitizer and UndefinedBehaviorSanitizer
# and runs every test again on that build (about 17 minutes more on two cores,
# so the regular run leaves it out).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD_DIR:-$(pwd)/build}
BUILD_TESTING=ON bash scripts/setup.sh

# Every source file as the repository's .clang-format lays it out, and every
# include of src/ in the order of the layers.
find src tests bench \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z |
  xargs -0 clang-format --dry-run --Werror
bash scripts/check_includes.sh

# The server pass: the tests marked for it run a second time with their
# agents on a throwaway PostgreSQL cluster, made and started here and stopped
# at the end whatever happens. RETEN_SIN_SERVIDOR=1 leaves it out (those
# tests then count as skipped). The server refuses to run as root: as root the
# cluster belongs to the postgres user.
if [ "${RETEN_SIN_SERVIDOR:-0}" = 0 ]; then
  PGBIN=$(pg_config --bindir)
  PGTMP=$(mktemp -d /tmp/reten-servidor.XXXXXX)
  chmod 755 "$PGTMP"
  as_server() {
    if [ "$(id -u)" = 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
  }
  [ "$(id -u)" = 0 ] && chown postgres "$PGTMP"
  as_server mkdir "$PGTMP/sock"
  as_server "$PGBIN/initdb" -D "$PGTMP/data" -U postgres -A trust -E UTF8 --locale=C.UTF-8 >/dev/null
  as_server "$PGBIN/pg_ctl" -D "$PGTMP/data" -l "$PGTMP/server.log" -w \
    -o "-k $PGTMP/sock -c listen_addresses='' -c fsync=off -c max_connections=200" start >/dev/null
  stop_server() {
    as_server "$PGBIN/pg_ctl" -D "$PGTMP/data" -m immediate stop >/dev/null 2>&1 || true
    rm -rf "$PGTMP"
  }
  trap stop_server EXIT
  export RETEN_PRUEBAS_SERVIDOR="$PGTMP/sock"
fi

env LOCPATH="$BUILD/locale" LC_ALL=es_AR.UTF-8 QT_QPA_PLATFORM=offscreen \
  ctest --test-dir "$BUILD" --output-on-failure -j"$(nproc)"

if [ "${SANITIZERS:-0}" != 0 ]; then
  ASAN_BUILD=${ASAN_BUILD_DIR:-$(pwd)/build-asan}
  mkdir -p "$ASAN_BUILD"
  cp -r "$BUILD/locale" "$ASAN_BUILD/"
  cmake -S . -B "$ASAN_BUILD" -DCMAKE_BUILD_TYPE=Debug -DBUILD_TESTING=ON \
    -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -O1" \
    >/dev/null
  cmake --build "$ASAN_BUILD" -j"$(nproc)"
  # The pass looks for memory errors and undefined behaviour, not for leaks.
  env LOCPATH="$ASAN_BUILD/locale" LC_ALL=es_AR.UTF-8 QT_QPA_PLATFORM=offscreen \
    ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$ASAN_BUILD" --output-on-failure -j"$(nproc)"
fi
