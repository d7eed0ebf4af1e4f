#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through ctest.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
cd "${KAVRO_BUILD:-$root/build}"
ctest --output-on-failure --timeout 600 -j "$(nproc)"
