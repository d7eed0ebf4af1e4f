#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through ctest. Every test runs in UTC, and
# every test of a program that holds a date path runs again in America/Sao_Paulo (its name ends
# in /Sao_Paulo; cmake/KavroTargets.cmake, BOTH_ZONES): the day count and the clocks are checked
# in the zone of the module's users, where 1899's local mean time and Brazil's old daylight-saving
# changes show any zone arithmetic on a day count.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
cd "${KAVRO_BUILD:-$root/build}"
ctest --output-on-failure --timeout 600 -j "$(nproc)"
