#!/bin/sh
# Installs the payments library into a fresh prefix, builds the example caller against what was
# installed alone (headers, library, pkg-config file), runs it and reads its PDF back.
set -eu
build="$1"
source="$2"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" --component kavro_payments >/dev/null
PKG_CONFIG_PATH="$(dirname "$(find "$prefix" -name kavro-payments.pc)")"
export PKG_CONFIG_PATH
# shellcheck disable=SC2046
g++ -std=c++20 -fPIC "$source" -o "$prefix/caller" $(pkg-config --cflags --libs kavro-payments)
LD_LIBRARY_PATH="$(pkg-config --variable=libdir kavro-payments)" \
  QT_QPA_PLATFORM=offscreen "$prefix/caller" "$prefix/boleto.pdf"
pdftotext "$prefix/boleto.pdf" - | grep -q "34191.09123 34567.800056 71234.570001 9 10470000123456"
# Every declared function, strictly compiled against the install alone: a declaration the
# library does not export fails the link.
# shellcheck disable=SC2046
g++ -std=c++20 -fPIC -Wall -Wextra -pedantic -Werror "$(dirname "$source")/todas-as-funcoes.cpp" \
  -o "$prefix/every-function" $(pkg-config --cflags --libs kavro-payments)
LD_LIBRARY_PATH="$(pkg-config --variable=libdir kavro-payments)" \
  QT_QPA_PLATFORM=offscreen "$prefix/every-function" > /dev/null
