#!/usr/bin/env bash
# The layer check itself, on small source trees of its own: a tree that keeps to the layers
# passes, and each kind of include against them fails, naming the file and line.
#
#   tests/layers_test.sh
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/check_helpers.sh"
layers=$here/layers.sh

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A tree that keeps to the layers, in $1.
make_tree() {
  mkdir -p "$1"/{support,contest,text,view,export,console/posix,console/win32,app}
  printf '#include <vector>\n' > "$1/support/memory.h"
  printf '#include "support/memory.h"\n' > "$1/contest/run.h"
  printf '\n' > "$1/text/columns.h"
  printf '#include "contest/run.h"\n#include "frame.h"\n#include "text/columns.h"\n' \
    > "$1/view/screen.h"
  printf '\n' > "$1/view/frame.h"
  printf '#include "text/columns.h"\n#include "contest/run.h"\n' > "$1/export/csv.h"
  printf '#include "text/columns.h"\n#include "console/key.h"\n' > "$1/console/console.h"
  printf '\n' > "$1/console/key.h"
  printf '#include "console/console.h"\n#include "console/posix/io.h"\n' \
    > "$1/console/posix/open_console.cpp"
  printf '\n' > "$1/console/posix/io.h"
  printf '#include "console/win32/io.h"\n' > "$1/console/win32/open_console.cpp"
  printf '\n' > "$1/console/win32/io.h"
  printf '#include "console/console.h"\n#include "contest/run.h"\n' > "$1/app/main.cpp"
}

make_tree "$work/good"
check "a tree that keeps to the layers passes" bash "$layers" "$work/good"

# Each case: a file of the good tree, and the line that breaks the layers added to it.
cases=(
  "view/screen.h|#include \"console/key.h\"|a lower layer including a higher one"
  "support/memory.h|#include \"app/main.h\"|the lowest layer including the highest"
  "console/console.h|#include \"console/posix/io.h\"|console/ including a platform's file"
  "console/key.h|  #  include \"console/win32/io.h\"|console/ including a platform's, spaced out"
  "console/posix/io.h|#include \"console/win32/io.h\"|one platform including the other"
  "app/main.cpp|#include \"gadgets/gadget.h\"|an include from a folder that is no layer"
  "export/csv.h|#include \"view/screen.h\"|an exporter including the view"
  "console/console.h|#include \"view/frame.h\"|the console including the view"
)
count=0
for case in "${cases[@]}"; do
  IFS='|' read -r file line what <<<"$case"
  count=$((count + 1))
  tree=$work/bad-$count
  make_tree "$tree"
  printf '\n%s\n' "$line" >> "$tree/$file"
  lines=$(wc -l < "$tree/$file")
  output=$(bash "$layers" "$tree" 2>&1)
  status=$?
  check "$what: fails" test "$status" -eq 1
  check "$what: names $file:$lines" grep -q "^$file:$lines: " <<<"$output"
done

tree=$work/unknown
make_tree "$tree"
mkdir -p "$tree/gadgets"
printf '\n' > "$tree/gadgets/gadget.h"
output=$(bash "$layers" "$tree" 2>&1)
check "a folder that is no layer fails" test $? -eq 1
check "a folder that is no layer is named" grep -q "folder 'gadgets' is no layer" <<<"$output"

bash "$layers" "$work/missing" 2>/dev/null
check "a source root that is not there is a bad argument" test $? -eq 2

echo "$failures failed"
[ "$failures" -eq 0 ]
