#!/usr/bin/env bash
# Brings translations/kavro_<code>.ts up to date with the texts of the module's sources: a text
# new in the sources is added unfinished, a text no longer there is dropped. Translate the new
# entries (Qt Linguist, or any editor), then build: lrelease compiles the catalogues into the
# module.
#
# Usage: scripts/update-translations.sh           updates the catalogues
#        scripts/update-translations.sh --check   changes nothing; fails when they are not up to date
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
lupdate="${LUPDATE:-$(command -v lupdate || echo /usr/lib/qt6/bin/lupdate)}"
catalogues=(kavro_es.ts kavro_en.ts)
# The folders whose texts the operator reads: the module's library and what it links.
folders=(platform/ui session framework/forms framework/lookup framework/errors screens/shipping_import module)

target="$root/translations"
if [ "${1:-}" = "--check" ]; then
  target="$(mktemp -d)"
  trap 'rm -rf "$target"' EXIT
  for c in "${catalogues[@]}"; do cp "$root/translations/$c" "$target/$c"; done
fi
cd "$root"
"$lupdate" -silent -no-obsolete -locations none -source-language pt_BR "${folders[@]}" \
  -ts "${catalogues[@]/#/$target/}"
if [ "${1:-}" = "--check" ]; then
  for c in "${catalogues[@]}"; do
    if ! diff -u "$root/translations/$c" "$target/$c"; then
      echo "translations/$c não está em dia com os textos do código: rode scripts/update-translations.sh e traduza as entradas novas." >&2
      exit 1
    fi
  done
fi
