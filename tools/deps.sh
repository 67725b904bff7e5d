#!/usr/bin/env bash
# Installs what the build needs (Debian 12). Runs as root or through sudo.
set -euo pipefail
PKGS=(cmake ninja-build g++ ccache pkg-config locales
      qt6-base-dev qt6-qpa-plugins libgl-dev
      libgtest-dev libgmock-dev libbenchmark-dev
      libsqlite3-dev mdbtools-dev                        # databases: exchange/
      libxlsxwriter-dev libzip-dev                       # workbooks: exchange/
      xdg-utils                                          # opens help, reports and folders
      clang libclang-rt-14-dev)  # clang and libFuzzer: tools/fuzz.sh
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# A comma-decimal locale for the tests that check numbers never follow the user's locale.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf8$'; then
  $SUDO sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
  grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  $SUDO locale-gen >/dev/null
fi
