#!/usr/bin/env bash
# Two rules of the includes, checked on every C++ file under the given root
# (default: the repository), naming each include that breaks one:
#
# 1. Every quoted include of a header of the project names it from the root
#    ("core/render/BackBuffer.h"), so that two hosts' headers of one name
#    never meet. Only what the build makes (.moc files, the Wayland
#    protocols' headers) is named bare.
# 2. The core, the option layer and the plain formats build and run without
#    Qt and without any operating-system interface: their files may include
#    the C++ standard library, the compiler's instruction-set headers and
#    each other, nothing else.
set -euo pipefail
root=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
plain_folders=(core options output/formats)
# Headers of the compiler itself, for the fade's vector kernels.
allowed_system=(immintrin.h emmintrin.h)

if git -C "$root" rev-parse --show-toplevel >/dev/null 2>&1 &&
  [ "$(git -C "$root" rev-parse --show-toplevel)" = "$(cd "$root" && pwd -P)" ]; then
  mapfile -t project < <(git -C "$root" ls-files)
else
  # Sources without their history (a copy, a fixture): what a build made
  # is not the project's.
  mapfile -t project < <(cd "$root" && find . \( -path './build*' -o -path './.*' \) -prune -o -type f -print | sed 's|^\./||')
fi
declare -A is_file=() is_name=()
for file in "${project[@]}"; do
  is_file[$file]=1
  is_name[${file##*/}]=1
done

in_plain() {
  local folder
  for folder in "${plain_folders[@]}"; do
    [[ "$1" == "$folder"/* ]] && return 0
  done
  return 1
}

status=0
for file in "${project[@]}"; do
  [[ "$file" == *.cpp || "$file" == *.h ]] || continue
  while IFS= read -r line; do
    number=${line%%:*}
    header=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*)".*/\1/' <<<"${line#*:}")
    if [[ "$header" != */* ]]; then
      if [ -n "${is_name[$header]:-}" ]; then
        echo "$file:$number: \"$header\" names no folder: include it from the root" >&2
        status=1
      elif in_plain "$file"; then
        echo "$file:$number: \"$header\" is not a header of the core" >&2
        status=1
      fi
    elif [ -z "${is_file[$header]:-}" ]; then
      echo "$file:$number: \"$header\" is no file of the project" >&2
      status=1
    elif in_plain "$file" && ! in_plain "$header"; then
      echo "$file:$number: \"$header\" is not a header of the core" >&2
      status=1
    fi
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$root/$file" || true)
  in_plain "$file" || continue
  while IFS= read -r line; do
    number=${line%%:*}
    header=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*<([^>]*)>.*/\1/' <<<"${line#*:}")
    # Standard C++ headers are lower-case names without an extension.
    if [[ "$header" =~ ^[a-z_]+$ ]] || [[ " ${allowed_system[*]} " == *" $header "* ]]; then
      continue
    fi
    echo "$file:$number: <$header> is neither standard C++ nor allowed in the core" >&2
    status=1
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<' "$root/$file" || true)
done
exit $status
