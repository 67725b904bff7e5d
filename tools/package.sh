#!/usr/bin/env bash
# Makes the Debian package: installs what is needed, builds the program with
# its help, examples and expert knowledgebases into build-deb/ with Debian's
# hardening flags (dpkg-buildflags) and writes
# build-deb/tavro3_<version>_amd64.deb. Install it with
#   sudo apt install ./build-deb/tavro3_<version>_amd64.deb
# and remove it with "sudo apt remove tavro3".
# Root only installs: started through sudo, the build runs as the user who
# typed the command, with that user's compiler cache, so nothing in the
# checkout becomes root's; started as a user, sudo installs what is missing.
#   bash tools/package.sh --check   also installs the package, starts the
#                                   program (offscreen) and opens an example
#                                   with xdg-open as a desktop without a
#                                   desktop environment does, removes the
#                                   package and checks that nothing of it is
#                                   left (CI; on a machine without tavro3)
set -euo pipefail
cd "$(dirname "$0")/.."
check=0
for a in "$@"; do
  case "$a" in
    --check) check=1 ;;
    *) echo "package.sh: unknown argument $a" >&2; exit 2 ;;
  esac
done
fail() { echo "package.sh: $*" >&2; exit 1; }
bash tools/deps.sh --package

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
as_user=()
if [ "$(id -u)" -eq 0 ] && [ -n "${SUDO_USER:-}" ] && [ "$SUDO_USER" != root ]; then
  home=$(getent passwd "$SUDO_USER" | cut -d: -f6)
  [ -n "$home" ] || fail "no such user: $SUDO_USER"
  as_user=(runuser -u "$SUDO_USER" -- env HOME="$home")
  "${as_user[@]}" test -w . || fail "$SUDO_USER cannot write to $PWD"
  # A build folder an earlier run made as root goes back to the user.
  if [ -e build-deb ] && [ -n "$(find build-deb ! -user "$SUDO_USER" -print -quit)" ]; then
    chown -R -P "$SUDO_USER": build-deb
  fi
fi

# Debian's flags for a program that reads files from anywhere: immediate
# binding (-z now), fortified C library calls, strong stack protector.
eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
"${as_user[@]}" env CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1 \
  bash tools/configure.sh build-deb \
      "-DCMAKE_CXX_FLAGS=$CPPFLAGS $CXXFLAGS" "-DCMAKE_EXE_LINKER_FLAGS=$LDFLAGS" \
      "-DCMAKE_SHARED_LINKER_FLAGS=$LDFLAGS" "-DCMAKE_MODULE_LINKER_FLAGS=$LDFLAGS" \
      -DTAVRO_WERROR=OFF -DTAVRO_BUILD_TESTS=OFF -DTAVRO_INSTALL_DIR=lib/tavro3 \
      -DTAVRO_PACKAGE_DOCS=ON
"${as_user[@]}" env CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1 \
  cmake --build build-deb -j"$(nproc)"
"${as_user[@]}" find build-deb -maxdepth 1 -name 'tavro3_*.deb' -delete
(cd build-deb && "${as_user[@]}" cpack -G DEB >/dev/null)
deb=$(ls "$PWD"/build-deb/tavro3_*_*.deb)
echo "$deb"
[ "$check" -eq 1 ] || exit 0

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

$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb"
[ "$(command -v tavro3)" = /usr/bin/tavro3 ] || fail "tavro3 is not on the PATH"
for f in /usr/lib/tavro3/Documents/Tally.pdf /usr/lib/tavro3/Documents/html/Tally.html \
         /usr/lib/tavro3/TAVRO3_ExerciseGuide.pdf /usr/lib/tavro3/expert.TAVRO3 \
         /usr/lib/tavro3/Examples/MixedOak1.TAVRO3 /usr/share/applications/tavro3.desktop \
         /usr/share/mime/packages/tavro3.xml /usr/share/icons/hicolor/scalable/apps/tavro3.svg \
         /usr/share/doc/tavro3/copyright /usr/share/doc/tavro3/changelog.gz \
         /usr/share/man/man1/tavro3.1.gz; do
  [ -f "$f" ] || fail "$f is missing"
done
version=$(dpkg-deb -f "$deb" Version)
zcat /usr/share/doc/tavro3/changelog.gz | head -n 1 | grep -qF "tavro3 ($version)" \
  || fail "the change log's first entry is not version $version (resources/package/changelog)"
# The program path bare: openers without a desktop environment run it without a shell.
grep -qx 'Exec=/usr/lib/tavro3/tavro3 %f' /usr/share/applications/tavro3.desktop \
  || fail "the menu entry does not run /usr/lib/tavro3/tavro3 %f"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate /usr/share/applications/tavro3.desktop || fail "the menu entry is not valid"
fi
readelf -d /usr/lib/tavro3/tavro3 | grep -q 'BIND_NOW' || fail "the program is not linked with -z now"
grep -q -- '-D_FORTIFY_SOURCE=2' build-deb/compile_commands.json \
  || fail "the program was not compiled with _FORTIFY_SOURCE=2"
if command -v update-mime-database >/dev/null; then
  grep -q tavro3 /usr/share/mime/globs2 || fail "the document type is not in the MIME database"
fi
# Started offscreen on an example, the program runs until it is stopped.
mkdir -p "$work/home"
status=0
HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" TMPDIR="$work" QT_QPA_PLATFORM=offscreen \
  timeout 10 tavro3 /usr/lib/tavro3/Examples/MixedOak1.TAVRO3 || status=$?
[ "$status" -eq 124 ] || fail "the program ended with status $status instead of running"
# An example opened as a file manager does on a desktop without a desktop
# environment (openbox alone): xdg-open finds the menu entry through the
# document type and runs its Exec, which runs until it is stopped.
example=/usr/lib/tavro3/Examples/MixedOak1.TAVRO3
xdg=(env -i PATH=/usr/bin:/bin HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
     TMPDIR="$work" DISPLAY=:0 DESKTOP_SESSION=openbox QT_QPA_PLATFORM=offscreen)
type=$("${xdg[@]}" xdg-mime query filetype "$example")
[ "$type" = application/x-tavro3 ] || fail "xdg-mime takes the example for $type"
entry=$("${xdg[@]}" xdg-mime query default application/x-tavro3)
[ "$entry" = tavro3.desktop ] || fail "xdg-mime opens the document type with '$entry'"
status=0
"${xdg[@]}" timeout 10 xdg-open "$example" || status=$?
[ "$status" -eq 124 ] || fail "xdg-open ended with status $status instead of running the program"

$SUDO env DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq tavro3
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
