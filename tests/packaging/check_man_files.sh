#!/usr/bin/env bash
# Every file a man page's FILES names under /usr is one that installing the
# build puts there.
#   check_man_files.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1
build_dir=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
DESTDIR=$root cmake --install "$build_dir" --prefix /usr >/dev/null

status=0
for page in "$source_dir"/man/*.scd; do
  # "_/usr/share/icons/hicolor/\*/apps/name.\*_" stands for a glob.
  while read -r named; do
    pattern=${named//\\/}
    # shellcheck disable=SC2206 # the pattern is meant to be expanded
    matches=($root$pattern)
    if [ ! -e "${matches[0]}" ]; then
      echo "FAILED: $(basename "$page") names $pattern, which is not installed" >&2
      status=1
    fi
  done < <(sed -n '/^# FILES/,/^# /{s/^_\(\/usr\/[^_]*\)_$/\1/p}' "$page")
done
[ "$status" = 0 ] && echo "every file the man pages name is installed"
exit "$status"
