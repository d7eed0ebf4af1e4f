#!/usr/bin/env bash
# Holds the build to its layering. Reads the libraries the build recorded (LAYERS: one line per
# library, lower layers first: target|folder|public deps|private deps|sources, lists
# comma-separated) and, under ROOT, the headers of each library's folder and its sources, and
# fails, saying where, when
#   - a file includes a header of a library that is defined after its own (a lower layer
#     reaching up) or that its library does not link;
#   - a header includes another library's header that is not among the public deps (its users
#     could not compile it);
#   - a library links a project library it never includes (a public dep no header includes,
#     or a private dep no file includes).
# Libraries outside the project (Qt6::..., PkgConfig::...) are not checked.
#
# Usage: check-layering.sh ROOT LAYERS
set -euo pipefail
root="$1"
layers="$2"

declare -A folder_of order_of target_of public_of private_of sources_of
targets=()
n=0
while IFS='|' read -r target folder public private sources; do
  [ -n "$target" ] || continue
  targets+=("$target")
  folder_of[$target]="$folder"
  target_of[$folder]="$target"
  order_of[$target]=$n
  public_of[$target]=",$public,"
  private_of[$target]=",$private,"
  sources_of[$target]="$sources"
  n=$((n + 1))
done < "$layers"

# Sets `dep` to the library whose folder holds the included path: the longest recorded folder
# the path starts with; empty when there is none.
owner() {
  local dir="$1"
  dep=""
  while [[ "$dir" == */* ]]; do
    dir="${dir%/*}"
    if [ -n "${target_of[$dir]:-}" ]; then
      dep="${target_of[$dir]}"
      return
    fi
  done
}

status=0
complain() {
  echo "$1"
  status=1
}

# declared KIND DEPS WHERE USED...: each project library among DEPS (of $target, in $folder)
# must be a lower layer and be included by some file of the kinds whose USED map holds it.
declared() {
  local kind="$1" list="$2" where="$3" dep used found
  shift 3
  IFS=',' read -ra deps <<< "$list"
  for dep in "${deps[@]}"; do
    [ -n "$dep" ] && [ -n "${order_of[$dep]:-}" ] || continue
    [ "${order_of[$dep]}" -lt "${order_of[$target]}" ] \
      || complain "$target: $kind has $dep, a layer above"
    found=""
    for used in "$@"; do
      local -n map="$used"
      [ -n "${map[$dep]:-}" ] && found=1
      unset -n map
    done
    [ -n "$found" ] || complain "$target: $kind has $dep, but no $where of $folder includes it"
  done
}

for target in "${targets[@]}"; do
  folder="${folder_of[$target]}"
  declare -A used_in_header=() used_in_source=()
  files=()
  while IFS= read -r file; do files+=("$file"); done < <(
    find "$root/$folder" -maxdepth 1 -type f -name '*.h' | sort
    IFS=',' read -ra sources <<< "${sources_of[$target]}"
    for source in "${sources[@]}"; do
      case "$source" in /*) ;; *) source="$root/$folder/$source" ;; esac
      # a source the build generates (outside the folder) has nothing of its own to check
      case "$source" in *.cpp|*.c) [ -f "$source" ] && echo "$source" ;; esac
    done)
  [ ${#files[@]} -gt 0 ] || continue
  while IFS= read -r found; do
    file="${found%%:*}"
    relative="${file#"$root"/}"
    included="${found#*:}"
    included="${included#*include}"
    included="${included#"${included%%[![:space:]]*}"}"
    case "$file" in *.h) header=1 ;; *) header=0 ;; esac
    case "$included" in
      \<kavro/*) path="include/${included:1:-1}" ;;
      */*) path="${included:1:-1}" ;;
      *) continue ;; # a header of the same folder, or of a library outside the project
    esac
    owner "$path"
    if [ -z "$dep" ] && [ "${included:0:1}" = "<" ]; then
      continue # a library outside the project (<QtCore/QString>, <qrcodegen/qrcodegen.hpp>)
    elif [ -z "$dep" ]; then
      case "$path" in
        include/*|platform/*|hostdb/*|session/*|payments/*|framework/*|screens/*|services/*|module/*|host/*|tools/*)
          complain "$relative: includes $path, of a folder without a library" ;;
      esac
      continue
    fi
    [ "$dep" = "$target" ] && continue
    if [ "${order_of[$dep]}" -gt "${order_of[$target]}" ]; then
      complain "$relative: includes $path, of $dep, a layer above $target"
    elif [ "$header" = 1 ]; then
      if [[ "${public_of[$target]}" != *",$dep,"* ]]; then
        complain "$relative: includes $path in a header, but $target does not have $dep among its DEPS"
      fi
      used_in_header[$dep]=1
    else
      if [[ "${public_of[$target]}${private_of[$target]}" != *",$dep,"* ]]; then
        complain "$relative: includes $path, but $target does not link $dep"
      fi
      used_in_source[$dep]=1
    fi
  done < <(grep -HoE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"][^>"]+[>"]' "${files[@]}" || true)

  declared DEPS "${public_of[$target]}" "header" used_in_header
  declared PRIVATE_DEPS "${private_of[$target]}" "file" used_in_header used_in_source
  unset used_in_header used_in_source
done

[ "$status" = 0 ] && echo "layers in order: ${#targets[@]} libraries"
exit "$status"
