#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the editor need, and
# the udev rule that lets the logged-in user open the QV-8 over USB.
# Idempotent: when everything is present it only asks dpkg and returns.
set -euo pipefail
cd "$(dirname "$0")/.."

# lld links the sanitizer builds (cmake/CompileTime.cmake); libxkbcommon-dev
# is an optional part of Qt's CMake package, which without it says "Could NOT
# find XKB" at every find_package of Qt in every configure.
packages=(
  build-essential cmake ninja-build pkg-config git ccache
  clang libclang-rt-14-dev lld
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  qt6-base-dev libgl-dev libxkbcommon-dev qt6-image-formats-plugins qt6-translations-l10n
  zlib1g-dev libjpeg-dev libudev-dev
  fonts-dejavu-core fonts-liberation fonts-noto-cjk locales
  libqcustomplot-dev
)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -q
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# Only where udev exists (not in containers or CI) and the rule is not yet in place.
if command -v udevadm >/dev/null 2>&1 && ! cmp -s packaging/udev/70-qv8.rules /etc/udev/rules.d/70-qv8.rules; then
  "${sudo_cmd[@]}" scripts/install-udev-rule.sh
fi
