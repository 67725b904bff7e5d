#!/usr/bin/env bash
# Makes the Debian package: installs what is needed, builds the program with
# its help, examples and expert knowledgebases into build-deb/ (the same
# compile options as build/, so the compiler cache serves its objects) and
# writes build-deb/tavro3_<version>_amd64.deb. Install it with
#   apt install ./build-deb/tavro3_<version>_amd64.deb
# and remove it with "apt remove tavro3".
#   bash tools/package.sh --check   also installs the package, starts the
#                                   program (offscreen), removes the package
#                                   and checks that nothing of it is left (CI;
#                                   as root, on a machine without tavro3)
set -euo pipefail
cd "$(dirname "$0")/.."
check=0
for a in "$@"; do
  case "$a" in
    --check) check=1 ;;
    *) echo "package.sh: unknown argument $a" >&2; exit 2 ;;
  esac
done
bash tools/deps.sh --package
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
cmake -S . -B build-deb -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DTAVRO_WERROR=OFF -DTAVRO_BUILD_TESTS=OFF -DTAVRO_INSTALL_DIR=lib/tavro3 >/dev/null
cmake --build build-deb -j"$(nproc)"
rm -f build-deb/tavro3_*.deb
(cd build-deb && cpack -G DEB >/dev/null)
deb=$(ls "$PWD"/build-deb/tavro3_*_*.deb)
echo "$deb"
[ "$check" -eq 1 ] || exit 0

fail() { echo "package.sh: $*" >&2; exit 1; }
if dpkg-query -W -f='${Status}' tavro3 2>/dev/null | grep -q "ok installed"; then
  fail "tavro3 is installed already; remove it first"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
[[ "$depends" == *libqt6widgets6* ]] || fail "the package does not depend on Qt's widgets library"
# Every path the package holds, and which of them are there before it is installed.
dpkg-deb -c "$deb" | sed -E 's/^([^ ]+ +){5}//; s/ -> .*//; s|^\./|/|; s|/$||' | grep -v '^$' \
  > "$work/paths"
while IFS= read -r p; do
  if [ -e "$p" ] || [ -L "$p" ]; then echo "$p"; fi
done < "$work/paths" > "$work/before"

DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb"
[ "$(command -v tavro3)" = /usr/bin/tavro3 ] || fail "tavro3 is not on the PATH"
for f in /usr/lib/tavro3/Documents/Tally.pdf /usr/lib/tavro3/Documents/html/Tally.html \
         /usr/lib/tavro3/TAVRO3_ExerciseGuide.pdf /usr/lib/tavro3/expert.TAVRO3 \
         /usr/lib/tavro3/Examples/MixedOak1.TAVRO3 /usr/share/applications/tavro3.desktop \
         /usr/share/mime/packages/tavro3.xml /usr/share/icons/hicolor/scalable/apps/tavro3.svg; do
  [ -f "$f" ] || fail "$f is missing"
done
if command -v update-mime-database >/dev/null; then
  grep -q tavro3 /usr/share/mime/globs2 || fail "the document type is not in the MIME database"
fi
# Started offscreen on an example, the program runs until it is stopped.
mkdir -p "$work/home"
status=0
HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" TMPDIR="$work" QT_QPA_PLATFORM=offscreen \
  timeout 10 tavro3 /usr/lib/tavro3/Examples/MixedOak1.TAVRO3 || status=$?
[ "$status" -eq 124 ] || fail "the program ended with status $status instead of running"

DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq tavro3
state=$(dpkg-query -W -f='${db:Status-Abbrev}' tavro3 2>/dev/null || true)
[ -z "${state// /}" ] || [[ "$state" == un* ]] || fail "dpkg still holds tavro3 ($state)"
while IFS= read -r p; do
  if [ -e "$p" ] || [ -L "$p" ]; then echo "$p"; fi
done < "$work/paths" > "$work/after"
if ! diff -u "$work/before" "$work/after"; then
  fail "the removal left the files above (+)"
fi
if grep -rqs tavro3 /usr/share/mime/globs2 /usr/share/applications/mimeinfo.cache; then
  fail "the MIME or menu caches still name tavro3"
fi
echo "package.sh: the package installed, started and was removed cleanly."
