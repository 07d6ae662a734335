#!/usr/bin/env bash
# Checks that no source file includes a header of a higher layer:
#
#   tests/layers.sh SRC_ROOT
#
# Each folder directly under SRC_ROOT is a layer, in the order of LAYERS, lowest first. A
# file in a folder may include (with #include "folder/...") headers of its own layer and of
# lower ones only. console/posix and console/win32 belong to console, but a file directly in
# console/ stays free of both (the factory that opens the console lives inside each), and
# neither includes the other. The exporters and the console draw on text/ for what they
# share with the view, and include nothing of view/ itself (SEPARATE). A folder that is no
# layer is an error too, so that a new one is given its place here.
#
# Prints each offending include as FILE:LINE: why, and exits 1 when there is any; 2 for a
# bad argument.
set -euo pipefail

readonly LAYERS="support contest text input standings view export console app"
readonly PLATFORMS="posix win32"
# Layers that, though higher, may not include the one named after the colon.
readonly SEPARATE="export:view console:view"

if [[ $# -ne 1 || ! -d $1 ]]; then
  echo "usage: layers.sh SRC_ROOT" >&2
  exit 2
fi
root=${1%/}

# The place of a layer in LAYERS, from 1; empty for a folder that is none.
rank() {
  local name=$1 place=1 layer
  for layer in $LAYERS; do
    if [[ $layer == "$name" ]]; then
      echo "$place"
      return
    fi
    place=$((place + 1))
  done
}

# The platform folder of console that `path` (relative to the root) lies in; empty for none.
platform() {
  local path=$1 name
  for name in $PLATFORMS; do
    if [[ $path == console/$name/* ]]; then
      echo "$name"
      return
    fi
  done
}

faults=0
fault() {
  echo "$1" >&2
  faults=$((faults + 1))
}

while IFS= read -r -d '' file; do
  path=${file#"$root"/}
  if [[ $path != */* ]]; then
    fault "$path: a file outside every layer's folder"
    continue
  fi
  folder=${path%%/*}
  own=$(rank "$folder")
  if [[ -z $own ]]; then
    fault "$path: folder '$folder' is no layer (tests/layers.sh lists them)"
    continue
  fi
  ownPlatform=$(platform "$path")
  directlyInConsole=false
  [[ $path == console/* && $path != console/*/* ]] && directlyInConsole=true

  while IFS=: read -r line included; do
    [[ $included == */* ]] || continue  # beside the file itself
    target=${included%%/*}
    theirs=$(rank "$target")
    if [[ -z $theirs ]]; then
      fault "$path:$line: includes \"$included\", of folder '$target', which is no layer"
    elif ((theirs > own)); then
      fault "$path:$line: includes \"$included\": $target is a higher layer than $folder"
    elif [[ " $SEPARATE " == *" $folder:$target "* ]]; then
      fault "$path:$line: includes \"$included\": $folder keeps clear of $target (text/ has what they share)"
    fi
    includedPlatform=$(platform "$included")
    if [[ -n $includedPlatform ]]; then
      if $directlyInConsole; then
        fault "$path:$line: includes \"$included\": console/ stays free of its platforms"
      elif [[ -n $ownPlatform && $ownPlatform != "$includedPlatform" ]]; then
        fault "$path:$line: includes \"$included\": one platform's console from another's"
      fi
    fi
  done < <({ grep -n -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" || true; } |
             sed -E 's/^([0-9]+):[^"]*"([^"]*)".*/\1:\2/')
done < <(find "$root" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)

if ((faults > 0)); then
  echo "layers.sh: $faults include(s) against the layers ($LAYERS)" >&2
  exit 1
fi
echo "layers.sh: every include keeps to the layers ($LAYERS)"
