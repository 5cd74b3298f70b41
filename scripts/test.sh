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
