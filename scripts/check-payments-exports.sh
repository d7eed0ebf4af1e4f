#!/usr/bin/env bash
# Holds the payments library's exports to its public headers, one to one: every function the
# library exports is declared in include/kavro/payments, every function or class those headers
# mark KAVRO_PAYMENTS_API is exported, and the headers include no header of the internals.
#
# Usage: check-payments-exports.sh LIBRARY HEADERS_DIR
set -euo pipefail
library="$1"
headers="$2"
status=0
complain() { echo "$1"; status=1; }

symbols="$(nm -D --defined-only -C "$library")"
# Exported functions, qualified and without their parameters: kavro::slips::TTitulo::CodigoBarras
functions="$(awk '$2 ~ /^[TW]$/ { $1 = ""; $2 = ""; sub(/^  /, ""); sub(/\(.*/, ""); sub(/@.*/, ""); print }' \
  <<< "$symbols" | grep '^kavro::' | sort -u)"
declarations="$(cat "$headers"/*.h)"

while IFS= read -r function; do
  [ -n "$function" ] || continue
  name="${function##*::}"
  scope="${function%::*}"
  scope="${scope##*::}"
  # a constructor or destructor is declared by its class's name; anything else by its own
  case "$name" in "$scope"|"~$scope") name="$scope" ;; esac
  grep -qE "(^|[^[:alnum:]_])~?${name}[[:space:]]*\(" <<< "$declarations" \
    || complain "$function: exported, but declared in no public header"
done <<< "$functions"

# Free functions marked in the headers: KAVRO_PAYMENTS_API <type> Name(
while IFS= read -r name; do
  grep -qE "::${name}$" <<< "$functions" || complain "$name: marked for export, but not exported"
done < <(grep -ohE 'KAVRO_PAYMENTS_API [^(]*[[:space:]&*]([[:alnum:]_]+)\(' "$headers"/*.h \
           | sed -E 's/.*[[:space:]&*]([[:alnum:]_]+)\($/\1/' | sort -u)

# Classes marked in the headers are exported: their member functions, or, for one whose
# members are all inline (an exception), its type information.
while IFS= read -r class; do
  grep -qE "::${class}::" <<< "$functions" \
    || grep -qE "typeinfo for kavro::[[:alnum:]_:]*::${class}(@|$)" <<< "$symbols" \
    || complain "$class: marked for export, but nothing of it is exported"
done < <(grep -ohE '(class|struct) KAVRO_PAYMENTS_API [[:alnum:]_]+' "$headers"/*.h | awk '{ print $3 }' | sort -u)

# Self-contained: the public headers include public headers and outside libraries only.
while IFS= read -r found; do
  complain "$found: a public header includes a header of the internals"
done < <(grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"|#[[:space:]]*include[[:space:]]*<(payments|platform)/' \
           "$headers"/*.h || true)

[ "$status" = 0 ] && echo "exports match the public headers: $(wc -l <<< "$functions") functions"
exit "$status"
