#!/usr/bin/env bash
# The include check passes on the project and fails, naming the line, on each
# kind of include the rules forbid.
set -euo pipefail
check="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/scripts/check-includes.sh"
"$check" || { echo "FAILED: the project's own includes do not pass" >&2; exit 1; }

fixture=$(mktemp -d)
trap 'rm -rf "$fixture"' EXIT
mkdir -p "$fixture/core/geometry" "$fixture/core/animator" "$fixture/linux/view" "$fixture/output/qt"
printf '#include <vector>\n#include <immintrin.h>\n#include "core/geometry/Vec2.h"\n' >"$fixture/core/geometry/Vec2.h"
printf '#include <QtCore>\n#include "core/geometry/Vec2.h"\n#include "View.moc"\n' >"$fixture/linux/view/View.cpp" # a host may
printf '#include <QImage>\n' >"$fixture/output/qt/Png.cpp" # and the outputs' Qt part
for bad in '<QObject>' '<unistd.h>' '<sys/eventfd.h>' '  #  include <windows.h>' '"windows.h"' '"linux/view/View.cpp"' \
  '"Vec2.h"' '"core/geometry/Missing.h"'; do
  line=$bad
  [[ "$bad" == *include* ]] || line="#include $bad"
  printf '#include <mutex>\n%s\n' "$line" >"$fixture/core/animator/Worker.cpp"
  if errors=$("$check" "$fixture" 2>&1); then
    echo "FAILED: $bad was let through" >&2
    exit 1
  fi
  grep -q '^core/animator/Worker.cpp:2: ' <<<"$errors" || { echo "FAILED: $bad not named: $errors" >&2; exit 1; }
  grep -qv '^core/animator/Worker.cpp:2: ' <<<"$errors" && { echo "FAILED: more than $bad named: $errors" >&2; exit 1; }
done
# A host's header named without its folder.
rm "$fixture/core/animator/Worker.cpp"
printf '#include "View.cpp"\n' >"$fixture/linux/view/Other.cpp"
if errors=$("$check" "$fixture" 2>&1) || ! grep -q '^linux/view/Other.cpp:1: ' <<<"$errors"; then
  echo "FAILED: a bare include of a host's header was let through: $errors" >&2
  exit 1
fi
echo passed
