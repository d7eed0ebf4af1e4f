#!/usr/bin/env bash
# Installs what is missing, builds, creates the demo host database on first use and runs the
# module in its host program, showing the shipping-import screen. Extra arguments go to kavro-host.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
build="${KAVRO_BUILD:-$root/build}"
demo="$root/demo"
if [ ! -f "$demo/kavro.db" ]; then
  "$build/hostdb/kavro-hostdb" create "$demo" --demo
fi
exec "$build/host/kavro-host" --db "$demo" "$@"
