#!/usr/bin/env bash
# Installs what is missing, builds, creates the demo host database on first use and runs the
# module in its host program, showing the shipping-import screen. Extra arguments go to kavro-host.
#
#   ./run.sh [OPTIONS]                    the embedded host database in demo/
#   ./run.sh --server CONNINFO [OPTIONS]  a host database on a PostgreSQL server; on first use the
#                                         demo data is created there (CONNINFO's user must be able
#                                         to create schemas and roles) and the workstations'
#                                         settings go to demo-server.ini (or KAVRO_SETTINGS_FILE)
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
if [ "${1:-}" = "--server" ] && [ $# -lt 2 ]; then
  echo "usage: ./run.sh --server CONNINFO [kavro-host options]" >&2
  exit 2
fi
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
build="${KAVRO_BUILD:-$root/build}"
if [ "${1:-}" = "--server" ]; then
  conninfo=$2
  shift 2
  settings="${KAVRO_SETTINGS_FILE:-$root/demo-server.ini}"
  if [ ! -f "$settings" ]; then
    "$build/hostdb/kavro-hostdb" create --server "$conninfo" --demo --settings "$settings"
  fi
  exec "$build/host/kavro-host" --server "$conninfo" --settings "$settings" "$@"
fi
demo="$root/demo"
if [ ! -f "$demo/kavro.db" ]; then
  "$build/hostdb/kavro-hostdb" create "$demo" --demo
fi
exec "$build/host/kavro-host" --db "$demo" "$@"
