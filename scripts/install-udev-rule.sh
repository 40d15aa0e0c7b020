#!/usr/bin/env bash
# Installs the udev rule that lets the logged-in user open the QV-8 over USB
# without root, and makes udev apply it. Safe to run again. Needs root and
# udev; anywhere else (a container, CI, a normal user) it only says why it
# did nothing and succeeds.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
rule_source="$here/../packaging/udev/70-qv8.rules"
rules_dir="${QV8_UDEV_RULES_DIR:-/etc/udev/rules.d}"
rule_target="$rules_dir/70-qv8.rules"

if [ "$(id -u)" -ne 0 ]; then
  echo "install-udev-rule: not root; run it with sudo to install $rule_target."
  exit 0
fi
if ! command -v udevadm >/dev/null 2>&1; then
  echo "install-udev-rule: no udevadm here (no udev); nothing to install."
  exit 0
fi

if [ -f "$rule_target" ] && cmp -s "$rule_source" "$rule_target"; then
  echo "install-udev-rule: $rule_target is already installed."
else
  install -D -m 0644 "$rule_source" "$rule_target"
  echo "install-udev-rule: installed $rule_target."
fi

# udevd may not run (a chroot, a container with udevadm but no daemon).
if udevadm control --reload-rules 2>/dev/null; then
  udevadm trigger --subsystem-match=hidraw --action=change 2>/dev/null || true
  echo "install-udev-rule: udev rules reloaded; replug the QV-8 if it was attached."
else
  echo "install-udev-rule: udev is not running; the rule applies from the next boot."
fi
