#!/usr/bin/env bash
# Sets everything up and runs the whole test suite: the core alone without
# Qt; everything in the plain build and again under AddressSanitizer with
# UndefinedBehaviorSanitizer and under ThreadSanitizer; then the static checks.
# Names given (core, default, asan, tsan, lint) run only those steps.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
cd "$QUILLBROOK_ROOT"
steps=("$@")
[ ${#steps[@]} -gt 0 ] || steps=(core default asan tsan lint)
for step in "${steps[@]}"; do
  case $step in
    core | default | asan | tsan | lint) ;;
    *)
      echo "test.sh: no step '$step'; the steps are core, default, asan, tsan and lint" >&2
      exit 2
      ;;
  esac
done

quillbrook_install_packages "${QUILLBROOK_BUILD_PACKAGES[@]}" "${QUILLBROOK_RUN_PACKAGES[@]}" \
  "${QUILLBROOK_VIRTUAL_DISPLAY_PACKAGES[@]}" "${QUILLBROOK_TEST_PACKAGES[@]}"
for step in "${steps[@]}"; do
  case $step in
    core | default | asan | tsan)
      quillbrook_build "$step"
      ctest --preset "$step"
      ;;
    lint) scripts/lint.sh ;;
  esac
done
