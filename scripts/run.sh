#!/usr/bin/env bash
# Sets everything up and starts the application.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD_DIR:-$(pwd)/build}
bash scripts/setup.sh
exec env LOCPATH="$BUILD/locale" LC_ALL=es_AR.UTF-8 "$BUILD/bin/reten"
