#!/usr/bin/env bash
# Sets everything up and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD_DIR:-$(pwd)/build}
bash scripts/setup.sh
env LOCPATH="$BUILD/locale" LC_ALL=es_AR.UTF-8 QT_QPA_PLATFORM=offscreen \
  ctest --test-dir "$BUILD" --output-on-failure -j"$(nproc)"
