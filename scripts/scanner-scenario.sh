#!/usr/bin/env bash
# The shipping screen used as a warehouse uses it, under a real X server (Xvfb), driven by
# xdotool with keys only: a hand scanner types each code and Enter, the operator has a keyboard
# and no mouse. After each step the host database is read back; each step is pictured.
#
# Usage: scanner-scenario.sh [BUILD_DIR [PICTURES_DIR [SERVER]]]
#   BUILD_DIR     the build folder (default: build beside this script's folder)
#   PICTURES_DIR  where the pictures go (default: BUILD_DIR/scanner-scenario)
#   SERVER        a PostgreSQL connection string whose user creates databases and roles (as
#                 pg-test-cluster.sh prints it): the host database is made on that server, in a
#                 database of its own dropped at the end, instead of in a folder
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
pictures="${2:-$build/scanner-scenario}"
server="${3:-}"
mkdir -p "$pictures"
work="$(mktemp -d)"
xvfb_pid=""
host_pid=""
database="kavro_cenario_$$"
cleanup() {
  [ -n "$host_pid" ] && kill "$host_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  if [ -n "$server" ]; then
    psql -X -q -d "$server" -c "drop database if exists $database with (force)" \
      -c "drop role if exists ${database}_user" -c "drop role if exists $database" >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "cenário do leitor: FALHOU: $*" >&2
  [ -f "$work/host.log" ] && sed 's/^/  kavro-host: /' "$work/host.log" >&2
  exit 1
}
step() { echo "cenário do leitor: $*"; }

# A display of its own: Xvfb picks a free number and writes it to the file it is given.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "o Xvfb não iniciou"
export DISPLAY=":$(head -n1 "$work/display")"
export TZ=America/Sao_Paulo

# sql FILE QUERY: a query on one of the host's files (on a server, the schema of that name)
if [ -n "$server" ]; then
  psql -X -q -d "$server" -c "create database $database" >/dev/null
  on_server="$server dbname=$database"
  "$build/hostdb/kavro-hostdb" create --server "$on_server" --demo --settings "$work/kavro.ini" >/dev/null
  sql() { psql -X -q -At -d "$on_server" -c "set search_path to $1" -c "$2"; }
  host_arguments=(--server "$on_server" --settings "$work/kavro.ini")
else
  "$build/hostdb/kavro-hostdb" create "$work/host" --demo >/dev/null
  sql() { sqlite3 -batch -noheader "$work/host/$1.db" "$2"; }
  host_arguments=(--db "$work/host")
fi

title="Importar Expedição"
# Waits until exactly N visible windows bear the screen's title (the screen, and a message box or
# question of the screen on top of it).
windows() {
  local want=$1 waited=0 count
  while :; do
    count=$({ xdotool search --onlyvisible --name "^$title" 2>/dev/null || true; } | wc -l)
    [ "$count" -eq "$want" ] && return 0
    [ $waited -ge 100 ] && fail "esperava $want janela(s) \"$title\", há $count"
    sleep 0.1
    waited=$((waited + 1))
  done
}
picture() {
  sleep 0.3
  xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng >"$pictures/$1.png" 2>/dev/null
}
# A message box or question of the screen, the newest window with its title: pictured by itself,
# since its translucent window reads black in a picture of the whole display.
picture_box() {
  sleep 0.3
  local box
  box=$(xdotool search --onlyvisible --name "^$title" | sort -n | tail -n1)
  xwd -id "$box" -silent | xwdtopnm 2>/dev/null | pnmtopng >"$pictures/$1.png" 2>/dev/null
}
# What a hand scanner sends: the code, fast, and Enter.
scan() {
  xdotool type --delay 8 -- "$1"
  xdotool key Return
}
expect_sql() {
  local what=$1 file=$2 query=$3 expected=$4 got waited=0
  while :; do
    got=$(sql "$file" "$query" | paste -sd, -)
    [ "$got" = "$expected" ] && { step "  $what: $got"; return 0; }
    [ $waited -ge 50 ] && fail "$what: esperava [$expected], o banco tem [$got]"
    sleep 0.1
    waited=$((waited + 1))
  done
}
shipped="select numero_caixa from item_pedido_lote where sequencial_item_pedido in (1, 2) order by 1"

"$build/host/kavro-host" "${host_arguments[@]}" >"$work/host.log" 2>&1 &
host_pid=$!
windows 1
picture 01-aberta
step "a tela abriu com o foco no pedido"

scan 1000
step "pedido 1000 lido e validado"

# Twenty reads: eight boxes of the order; three of another company's; five that no box in stock
# has (unknown numbers, a cancelled box, boxes shipped before); two read a second time; two of a
# product the order does not have.
reads=(000000100001 000000100002 000000100006 123 000000100001 000000300001 000000200001
       000000100005 000000200002 000000400001 000000300002 000000100003 999999999999 000000200001
       000000000123 000000300001 000000100004 000000100007 000000200003 000000100006)
for code in "${reads[@]}"; do scan "$code"; done
sleep 0.5
picture 02-lidas
expect_sql "nada expedido antes de F9" kavro_ven "$shipped" ""

xdotool key F9
windows 2
picture_box 03-expedicao-mensagem
xdotool key Return
windows 1
accepted="000000000123,000000100001,000000100002,000000100003,000000100004,000000200001,000000200002,000000200003"
expect_sql "expedidas com F9" kavro_ven "$shipped" "$accepted"
expect_sql "caixas marcadas expedidas" kavro_pcp \
  "select count(*) from lote_entrada where expedido = 1 and numero_caixa in ('${accepted//,/\',\'}')" 8
picture 04-expedida

# the reversal asks first: No (Enter, the default) leaves the shipment; then Sim
xdotool key shift+F9
windows 2
picture_box 05-estorno-pergunta
xdotool key Return
windows 1
expect_sql "Enter na pergunta não estorna" kavro_ven "select count(*) from item_pedido_lote where sequencial_item_pedido in (1, 2)" 8
xdotool key shift+F9
windows 2
xdotool key s
windows 2
picture_box 06-estorno-mensagem
xdotool key Return
windows 1
expect_sql "estornadas com Shift+F9 e Sim" kavro_ven "select count(*) from item_pedido_lote where sequencial_item_pedido in (1, 2)" 0
expect_sql "caixas de volta ao estoque" kavro_pcp \
  "select count(*) from lote_entrada where expedido = 1 and numero_caixa in ('${accepted//,/\',\'}')" 0

# a box read and not shipped: Escape asks, Enter (No) keeps the screen, Sim closes it
scan 000000100001
xdotool key Escape
windows 2
picture_box 07-fechar-pergunta
xdotool key Return
windows 1
xdotool key Escape
windows 2
xdotool key s
waited=0
while kill -0 "$host_pid" 2>/dev/null; do
  [ $waited -ge 100 ] && fail "a tela não fechou"
  sleep 0.1
  waited=$((waited + 1))
done
wait "$host_pid" || fail "o kavro-host terminou com erro"
host_pid=""
expect_sql "nada expedido ao fechar" kavro_ven "$shipped" ""
step "concluído; imagens em $pictures"
