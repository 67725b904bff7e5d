#!/usr/bin/env bash
# Installs what the build needs (Debian 12 or 13). Runs as root or through sudo.
# Package names are those both releases have (the unversioned ones).
#   bash tools/deps.sh             what the program needs to build and run
#   bash tools/deps.sh --tests     that, and what the tests, benchmarks and
#                                  fuzzing add (GoogleTest, Google Benchmark,
#                                  clang, a German locale)
#   bash tools/deps.sh --package   that, and what making the Debian package adds
set -euo pipefail
tests=0
package=0
for a in "$@"; do
  case "$a" in
    --tests) tests=1 ;;
    --package) package=1 ;;
    *) echo "deps.sh: unknown argument $a" >&2; exit 2 ;;
  esac
done
PKGS=(cmake ninja-build g++ ccache pkg-config
      qt6-base-dev libgl-dev
      libsqlite3-dev mdbtools-dev                        # databases: exchange/
      libxlsxwriter-dev libzip-dev                       # workbooks: exchange/
      libminizip-dev                                     # Debian 13's xlsxwriter.pc requires it
      xdg-utils                                          # opens help, reports and folders
      shared-mime-info desktop-file-utils)               # cmake --install: document type, menu
if [ "$tests" -eq 1 ]; then
  PKGS+=(libgtest-dev libgmock-dev libbenchmark-dev
         qt6-base-private-dev                            # the tests hear accessibility events
         locales                                         # a comma-decimal locale
         poppler-utils                                   # reads the help PDFs back
         clang libclang-rt-dev)                          # clang and libFuzzer: tools/fuzz.sh
fi
if [ "$package" -eq 1 ]; then
  PKGS+=(dpkg-dev file                                   # cpack -G DEB, dpkg-shlibdeps
         libfile-mimeinfo-perl)                          # xdg-open's document types without a desktop
fi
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
if [ "$tests" -eq 1 ] && ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf8$'; then
  $SUDO sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
  grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  $SUDO locale-gen >/dev/null
fi
