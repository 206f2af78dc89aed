#!/usr/bin/env bash
# Static checks: the includes' rules (scripts/check-includes.sh), clang-tidy
# and cppcheck on the program's sources, and the formatting of every C++
# file. Needs a configured default build (for the compile commands). Fails on
# any finding.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
quillbrook_install_packages "${QUILLBROOK_LINT_PACKAGES[@]}"
cd "$QUILLBROOK_ROOT"

mapfile -t sources < <(git ls-files 'core/*.cpp' 'options/*.cpp' 'output/*.cpp' 'linux/*.cpp' 'renderer/*.cpp' \
  'bench/*.cpp' 'package/*.cpp')
mapfile -t everything < <(git ls-files '*.cpp' '*.h')

echo "includes"
scripts/check-includes.sh

echo "clang-format: ${#everything[@]} files"
clang-format --dry-run --Werror "${everything[@]}"

echo "cppcheck: ${#sources[@]} files"
cppcheck --quiet --error-exitcode=1 --std=c++20 --language=c++ --inline-suppr \
  --enable=warning,performance,portability --suppress=missingIncludeSystem \
  -I . "${sources[@]}"

echo "clang-tidy: ${#sources[@]} files"
report=$(mktemp)
trap 'rm -f "$report"' EXIT
printf '%s\n' "${sources[@]}" | xargs -P "$(nproc)" -n 4 clang-tidy -p build --quiet >"$report" 2>&1 || true
if grep -E '(warning|error):' "$report"; then
  echo "clang-tidy found problems" >&2
  exit 1
fi

# The Windows programs, as the mingw-w64 build sees them.
mapfile -t win_sources < <(git ls-files 'windows/*.cpp')
echo "cppcheck: ${#win_sources[@]} Windows files"
cppcheck --quiet --error-exitcode=1 --std=c++20 --language=c++ --inline-suppr \
  --enable=warning,performance,portability --suppress=missingIncludeSystem --library=windows \
  -D_WIN32 -D_WIN64 -DUNICODE -D_UNICODE -DNOMINMAX -DWIN32_LEAN_AND_MEAN -DQUILLBROOK_VERSION='"0"' \
  -I . "${win_sources[@]}"

# clang-tidy with the Windows build's compile commands. Clang finds the
# mingw-w64 headers but not its C++ library's: those g++ names.
if [ -f build-windows/compile_commands.json ]; then
  echo "clang-tidy: ${#win_sources[@]} Windows files"
  tidy_args=(--extra-arg=--target=x86_64-w64-mingw32)
  while read -r dir; do tidy_args+=("--extra-arg=-isystem$dir"); done < <(
    x86_64-w64-mingw32-g++-posix -x c++ -E -v - </dev/null 2>&1 |
      sed -n '/^#include <\.\.\.>/,/^End of/s|^ \(/.*/include/c++.*\)|\1|p')
  printf '%s\n' "${win_sources[@]}" | xargs -P "$(nproc)" -n 4 clang-tidy -p build-windows --quiet "${tidy_args[@]}" \
    >"$report" 2>&1 || true
  if grep -E '(warning|error):' "$report"; then
    echo "clang-tidy found problems in windows/" >&2
    exit 1
  fi
else
  echo "clang-tidy: no build-windows (scripts/test-windows.sh makes it), so not on windows/" >&2
fi
echo "lint: no findings"
