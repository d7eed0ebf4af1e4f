#!/usr/bin/env bash
# A private PostgreSQL cluster for a test run.
#
#   pg-test-cluster.sh start DIR   initdb in DIR/data and start the server, listening only on a
#                                  Unix socket in DIR; prints the admin's connection string
#   pg-test-cluster.sh stop DIR    stop the server and remove DIR
#
# The server refuses to run as root: under root (as in CI) it runs as the `postgres` system user
# that Debian's package creates, and DIR is handed to that user. The superuser `kavro_admin`
# logs in over the socket without a password; every other user needs its password
# (scram-sha-256). Nothing listens on TCP, and the folder is readable by its owner only.
set -euo pipefail

usage() {
  echo "uso: $0 start|stop DIR" >&2
  exit 2
}
[ $# -eq 2 ] || usage
action=$1
dir=$2
case "$dir" in "" | / | /tmp | "$HOME") usage ;; esac

bindir() {
  local dir
  if command -v pg_config >/dev/null && dir=$(pg_config --bindir) && [ -x "$dir/initdb" ]; then
    echo "$dir"
    return
  fi
  for dir in $(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V -r); do
    [ -x "$dir/initdb" ] && { echo "$dir"; return; }
  done
  echo "initdb não encontrado: instale o pacote postgresql" >&2
  exit 1
}

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

stop_cluster() {
  if [ -f "$dir/data/postmaster.pid" ]; then
    as_owner "$bin/pg_ctl" -D "$dir/data" -m fast -w -t 60 stop >/dev/null || true
  fi
  rm -rf "$dir"
}

bin=$(bindir)
case "$action" in
start)
  # a cluster an interrupted run left in DIR goes first: each run starts from nothing
  stop_cluster
  mkdir -p "$dir"
  chmod 700 "$dir"
  [ "$(id -u)" -eq 0 ] && chown postgres: "$dir"
  as_owner "$bin/initdb" -D "$dir/data" -U kavro_admin -A trust -E UTF8 --locale=C -N >"$dir/initdb.log" 2>&1 \
    || { cat "$dir/initdb.log" >&2; exit 1; }
  cat >"$dir/data/pg_hba.conf" <<EOF
local all kavro_admin trust
local all all scram-sha-256
EOF
  cat >>"$dir/data/postgresql.conf" <<EOF
listen_addresses = ''
unix_socket_directories = '$dir'
unix_socket_permissions = 0700
max_connections = 200
fsync = off
synchronous_commit = off
full_page_writes = off
password_encryption = 'scram-sha-256'
EOF
  [ "$(id -u)" -eq 0 ] && chown postgres: "$dir/data/pg_hba.conf" "$dir/data/postgresql.conf"
  as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 start >/dev/null \
    || { cat "$dir/server.log" >&2; exit 1; }
  echo "host=$dir user=kavro_admin dbname=postgres"
  ;;
stop)
  stop_cluster
  ;;
*)
  usage
  ;;
esac
