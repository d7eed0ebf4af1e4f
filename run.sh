#!/usr/bin/env bash
# Installs what is missing, builds what the demo runs, creates the demo host database on first use
# and runs the module in its host program, showing the shipping-import screen. See ./run.sh --ajuda.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"

usage() {
  cat <<'TEXT'
Uso: ./run.sh [opções]
Instala o que falta, compila o que a demonstração usa, cria o banco de dados do host de
demonstração no primeiro uso e mostra a tela de expedição no kavro-host.

Opções do run.sh:
  --server CONEXAO   banco de dados do host em um servidor PostgreSQL; no primeiro uso a
                     demonstração é criada nele (o usuário de CONEXAO precisa criar esquemas e
                     papéis) e a configuração das estações vai para demo-server.ini (ou
                     KAVRO_SETTINGS_FILE). Sem --server: o banco embutido na pasta demo/.
  -h, --help, --ajuda     mostra esta ajuda e sai
  -v, --version, --versao mostra a versão e sai

Opções passadas ao kavro-host, em qualquer ordem:
  --modeless          mostra a tela sem modo
  --language N        idioma (1 português, 2 espanhol, 3 inglês)
  --company N         empresa padrão
  --screenshot PASTA  grava uma imagem de cada tela em PASTA e sai (não precisa de tela gráfica)
  --library CAMINHO   outro arquivo do módulo

Mostrar a tela precisa de uma tela gráfica; sem uma, use: xvfb-run ./run.sh
TEXT
}

fail() {
  echo "run.sh: $1" >&2
  exit 2
}

server=""
host_args=()
headless=0
while [ $# -gt 0 ]; do
  case "$1" in
    -h|--help|--ajuda) usage; exit 0 ;;
    -v|--version|--versao)
      echo "run.sh $(sed -n 's/^project([a-z_]* VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")"
      exit 0 ;;
    --server)
      [ $# -ge 2 ] || fail "falta a cadeia de conexão depois de --server"
      server=$2; shift 2 ;;
    --modeless) host_args+=("$1"); shift ;;
    --language|--company|--screenshot|--library)
      [ $# -ge 2 ] || fail "falta o valor depois de $1"
      [ "$1" = --screenshot ] && headless=1
      host_args+=("$1" "$2"); shift 2 ;;
    *) fail "opção desconhecida: $1 (veja ./run.sh --ajuda)" ;;
  esac
done

if [ $headless -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] \
   && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "run.sh: mostrar a tela precisa de uma tela gráfica, e não há nenhuma (DISPLAY está vazio)." >&2
  echo "Rode com uma tela virtual: xvfb-run ./run.sh, ou grave imagens: ./run.sh --screenshot PASTA" >&2
  exit 1
fi

"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" kavro-host kavro-hostdb kavro_expedicao kavro_hostdb_sqlite
build="${KAVRO_BUILD:-$root/build}"
if [ -n "$server" ]; then
  settings="${KAVRO_SETTINGS_FILE:-$root/demo-server.ini}"
  if [ ! -f "$settings" ]; then
    "$build/hostdb/kavro-hostdb" create --server "$server" --demo --settings "$settings"
  fi
  exec "$build/host/kavro-host" --server "$server" --settings "$settings" "${host_args[@]}"
fi
demo="$root/demo"
if [ ! -f "$demo/kavro.db" ]; then
  "$build/hostdb/kavro-hostdb" create "$demo" --demo
fi
exec "$build/host/kavro-host" --db "$demo" "${host_args[@]}"
