#!/usr/bin/env bash
# Builds and tests Quillbrook on Debian 13 from a Debian 12 machine (or any
# other): in a Debian 13 root made with debootstrap, kept in
# QUILLBROOK_DEBIAN13_ROOT (default /var/cache/quillbrook/debian13) and reused
# when it is there, test.sh installs its packages, builds the core and default
# presets and runs their tests. Then the renderer of each release draws the
# same plants, which must be the same bytes. Needs root (sudo otherwise).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
if [ "$(id -u)" -ne 0 ]; then
  exec sudo --preserve-env=CI,QUILLBROOK_DEBIAN13_ROOT,QUILLBROOK_DEBIAN_MIRROR "$0" "$@"
fi
cd "$QUILLBROOK_ROOT"

root=${QUILLBROOK_DEBIAN13_ROOT:-/var/cache/quillbrook/debian13}
mirror=${QUILLBROOK_DEBIAN_MIRROR:-http://deb.debian.org/debian}
source_dir=/srv/quillbrook
seeds=(1 42 -7)

if [ ! -x "$root/usr/bin/apt-get" ]; then
  quillbrook_install_packages debootstrap
  # Made aside and moved into place whole, so that a root cut short is never
  # taken for a finished one.
  rm -rf "$root.partial"
  mkdir -p "$(dirname "$root")"
  echo "Making a Debian 13 root in $root"
  debootstrap --variant=minbase trixie "$root.partial" "$mirror" >/dev/null
  mv "$root.partial" "$root"
fi

# The sources as they are here, tracked and new, without this machine's builds.
rm -rf "${root:?}$source_dir"
mkdir -p "$root$source_dir"
git ls-files -z --cached --others --exclude-standard |
  tar --null --ignore-failed-read -cf - -T - 2>/dev/null | tar -xf - -C "$root$source_dir"

# in_root COMMAND: runs COMMAND in the root, in namespaces of its own that end
# with it and take every mount and process they hold along.
in_root() {
  unshare --mount --pid --fork --kill-child bash -euo pipefail -c '
    root=$1
    shift
    mount --make-rprivate /
    mount -t proc proc "$root/proc"
    mount --rbind /sys "$root/sys"
    mount --rbind /dev "$root/dev"
    mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
    mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
    mount -t tmpfs -o mode=755 tmpfs "$root/run"
    cp -L /etc/resolv.conf "$root/etc/resolv.conf"
    exec chroot "$root" env -i PATH=/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin HOME=/root LANG=C.UTF-8 \
      TERM=dumb CI="${CI:-}" bash -euo pipefail -c "$1"
  ' in_root "$root" "$@"
}

echo "Debian 13: $(cat "$root/etc/debian_version")"
in_root "cd $source_dir && scripts/test.sh core default"

# The same plants from both releases' renderers.
quillbrook_build default
pictures=$(mktemp -d)
trap 'rm -rf "$pictures"' EXIT
in_root "cd $source_dir && rm -rf pictures && mkdir pictures && for seed in ${seeds[*]}; do
  build/bin/quillbrook-render --seed \$seed --frames 500 --png pictures/\$seed.png; done"
for seed in "${seeds[@]}"; do
  build/bin/quillbrook-render --seed "$seed" --frames 500 --png "$pictures/$seed.png"
  if ! cmp "$pictures/$seed.png" "$root$source_dir/pictures/$seed.png"; then
    echo "seed $seed: the plant drawn on Debian 13 differs from the one drawn here" >&2
    exit 1
  fi
done
echo "Debian 13: every test passed, and seeds ${seeds[*]} give the same pictures as here"
