#!/usr/bin/env bash
# Holds the build to its layering. Reads the targets the build recorded (LAYERS: one line per
# target, lower layers first: target|folder|public deps|private deps|sources|kind, lists
# comma-separated) and, under ROOT, the headers of each target's folder at any depth (less the
# subfolders another target holds) and its sources.
#
# A target is a layer (a static or header-only library: "layer", the default) or a deliverable
# (the module's library, the payments library, a loadable module, a program, a test or a
# benchmark: "deliverable"). A header belongs to the target that compiles the source of its
# name beside it; any other header to the last layer defined in its folder (or, with none, the
# first target there), and it is checked with that target. The tests' and benchmarks' header-only
# helpers (no source of their name) are compiled by whoever includes them: they belong to no
# target. The tests' own headers are reached from tests/, the include folder of their support
# library, as "support/...", "session/...".
#
# It fails, saying where, when
#   - a file includes a header of a target defined after its own (a lower layer reaching up);
#   - a layer's header includes a header of a library that is not among its public deps (its
#     users could not compile it), or a layer's source one of a library it does not link;
#   - a deliverable's file includes a header of a library it neither links nor receives through
#     the public deps of what it links;
#   - a layer links a project library it never includes (a public dep no header includes, or a
#     private dep no file includes); the tests' support libraries are spared this, as they
#     carry what their header-only helpers need.
# A deliverable's headers live in a header-only layer below it (the payments library's in
# include/kavro/payments): linking the deliverable grants, and is used by, including those.
# Libraries outside the project (Qt6::..., PkgConfig::...) are not checked.
#
# Usage: check-layering.sh ROOT LAYERS
set -euo pipefail
root="$1"
layers="$2"

declare -A folder_of order_of target_of public_of private_of sources_of kind_of header_of
targets=()
n=0
while IFS='|' read -r target folder public private sources kind; do
  [ -n "$target" ] || continue
  targets+=("$target")
  folder_of[$target]="$folder"
  kind_of[$target]="${kind:-layer}"
  if [ -z "${target_of[$folder]:-}" ] || { [ "${kind_of[$target]}" = layer ] \
       && [ "${kind_of[${target_of[$folder]}]}" = deliverable ]; } || [ "${kind_of[$target]}" = layer ]; then
    target_of[$folder]="$target"
  fi
  IFS=',' read -ra listed <<< "$sources"
  for source in "${listed[@]}"; do
    case "$source" in /*) source="${source#"$root"/}" ;; *) source="$folder/$source" ;; esac
    case "$source" in *.cpp|*.c) header_of[${source%.*}.h]="$target" ;; esac
  done
  order_of[$target]=$n
  public_of[$target]="$public"
  private_of[$target]="$private"
  sources_of[$target]="$sources"
  n=$((n + 1))
done < "$layers"

# Sets `dep` to the target whose folder holds the path: the longest recorded folder the path
# starts with; empty when there is none.
owner() {
  local dir="$1"
  dep="${header_of[$1]:-}"
  [ -z "$dep" ] || return 0
  case "$1" in tests/*.h|bench/*.h) return 0 ;; esac
  while [[ "$dir" == */* ]]; do
    dir="${dir%/*}"
    if [ -n "${target_of[$dir]:-}" ]; then
      dep="${target_of[$dir]}"
      return
    fi
  done
}

# closure TARGET: prints TARGET and, recursively, the public deps of what it prints.
closure() {
  local -A seen=()
  local queue=("$1") next dep
  while [ ${#queue[@]} -gt 0 ]; do
    next="${queue[0]}"
    queue=("${queue[@]:1}")
    [ -n "${seen[$next]:-}" ] && continue
    seen[$next]=1
    echo "$next"
    IFS=',' read -ra deps <<< "${public_of[$next]:-}"
    for dep in "${deps[@]}"; do [ -n "$dep" ] && queue+=("$dep"); done
  done
}

# grants DEP: what linking DEP lets a file include: DEP itself, and for a deliverable or for a
# deliverable's user, what DEP passes on through its public deps.
grants() {
  if [ "${kind_of[$1]:-layer}" = deliverable ] || [ "${kind_of[$target]}" = deliverable ]; then
    closure "$1"
  else
    echo "$1"
  fi
}

status=0
complain() {
  echo "$1"
  status=1
}

for target in "${targets[@]}"; do
  folder="${folder_of[$target]}"
  kind="${kind_of[$target]}"
  # visible_in_header / visible_in_source: included target -> the direct deps that grant it
  declare -A visible_in_header=() visible_in_source=() used=()
  IFS=',' read -ra public <<< "${public_of[$target]}"
  IFS=',' read -ra private <<< "${private_of[$target]}"
  for direct in "${public[@]}" "${private[@]}"; do
    [ -n "$direct" ] && [ -n "${order_of[$direct]:-}" ] || continue
    while IFS= read -r granted; do
      visible_in_source[$granted]+=" $direct"
    done < <(grants "$direct")
  done
  for direct in "${public[@]}"; do
    [ -n "$direct" ] && [ -n "${order_of[$direct]:-}" ] || continue
    while IFS= read -r granted; do
      visible_in_header[$granted]+=" $direct"
    done < <(grants "$direct")
  done

  files=()
  while IFS= read -r file; do files+=("$file"); done < <(
    find "$root/$folder" -type f -name '*.h' | sort | while IFS= read -r header; do
      owner "${header#"$root"/}"
      [ "$dep" = "$target" ] && echo "$header"
    done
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
    header=0
    case "$file" in *.h) [ "$kind" = layer ] && header=1 ;; esac
    case "$included" in
      \<kavro/*) path="include/${included:1:-1}" ;;
      */*) path="${included:1:-1}" ;;
      *) continue ;; # a header of the same folder, or of a library outside the project
    esac
    if [ "${included:0:1}" = '"' ] && [ ! -e "$root/$path" ] && [ -e "$root/tests/$path" ]; then
      path="tests/$path"
    fi
    owner "$path"
    case "$path" in tests/*|bench/*) [ -n "$dep" ] || continue ;; esac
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
      continue
    fi
    # a program's own header-only helper (a test's fixture) is compiled by whoever includes it
    [ "${kind_of[$dep]}" = deliverable ] && [ "$kind" = deliverable ] && continue
    if [ "$header" = 1 ]; then
      grantors="${visible_in_header[$dep]:-}"
      [ -n "$grantors" ] \
        || complain "$relative: includes $path in a header, but $target does not have $dep among its DEPS"
    else
      grantors="${visible_in_source[$dep]:-}"
      [ -n "$grantors" ] || complain "$relative: includes $path, but $target does not link $dep"
    fi
    for direct in $grantors; do used[$direct]+=" $header"; done
  done < <(grep -HoE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"][^>"]+[>"]' "${files[@]}" || true)

  helpers=0
  case "$folder" in tests|tests/*|bench|bench/*) helpers=1 ;; esac
  if [ "$kind" = layer ]; then
    for dep in "${public[@]}" "${private[@]}"; do
      [ -n "$dep" ] && [ -n "${order_of[$dep]:-}" ] || continue
      [ "${order_of[$dep]}" -lt "${order_of[$target]}" ] \
        || complain "$target: links $dep, a layer above"
    done
    [ "$helpers" = 0 ] || continue
    for dep in "${public[@]}"; do
      [ -n "$dep" ] && [ -n "${order_of[$dep]:-}" ] || continue
      [[ "${used[$dep]:-}" == *1* ]] \
        || complain "$target: DEPS has $dep, but no header of $folder includes it"
    done
    for dep in "${private[@]}"; do
      [ -n "$dep" ] && [ -n "${order_of[$dep]:-}" ] || continue
      [ -n "${used[$dep]:-}" ] \
        || complain "$target: PRIVATE_DEPS has $dep, but no file of $folder includes it"
    done
  fi
  unset visible_in_header visible_in_source used
done

[ "$status" = 0 ] && echo "layers in order: ${#targets[@]} targets"
exit "$status"
