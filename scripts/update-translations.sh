#!/usr/bin/env bash
# Brings translations/kavro_<code>.ts up to date with the texts of the module's sources: a text
# new in the sources is added unfinished, a text no longer there is dropped. Translate the new
# entries (Qt Linguist, or any editor), then build: lrelease compiles the catalogues into the
# module. Usage: scripts/update-translations.sh [lupdate options...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
lupdate="${LUPDATE:-$(command -v lupdate || echo /usr/lib/qt6/bin/lupdate)}"
cd "$root"
# The folders whose texts the operator reads: the module's library and what it links.
folders=(platform/ui session framework/forms framework/lookup framework/errors screens/shipping_import module)
"$lupdate" -silent -no-obsolete -locations none -source-language pt_BR "$@" "${folders[@]}" \
  -ts translations/kavro_es.ts translations/kavro_en.ts
