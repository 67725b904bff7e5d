#!/usr/bin/env bash
# Takes the help pages' screenshots again (resources/help/images/*.png): builds
# the screenshot taker (tools/screenshots/) with the program, starts it under
# Xvfb with a window manager on the example documents, and reduces the
# colours of the pictures it saved. Needs: xvfb openbox xdotool imagemagick
# (apt-get install xvfb openbox xdotool imagemagick); none of the build's or
# the tests' dependencies.
#
#   bash tools/screenshots.sh [--font-scale F] [--set help|screens|readme] [output folder]
#
# --font-scale F: the application font at F times its point size, as a larger
#   desktop font gives it; alone it takes the screens set.
# --set screens: every screen once, under plain names, into docs/screens-x<F*100>/
#   unless a folder is given; the texts seen cut are listed at the end.
# --set readme: the README's pictures of a whole view or dialog, into docs/.
set -euo pipefail
cd "$(dirname "$0")/.."
tree=$PWD
scale=1
set=
while [ $# -gt 0 ]; do
  case $1 in
    --font-scale) scale=$2; shift 2 ;;
    --set) set=$2; shift 2 ;;
    -*) echo "unknown option $1" >&2; exit 2 ;;
    *) break ;;
  esac
done
if [ -z "$set" ]; then
  if [ "$scale" = 1 ]; then set=help; else set=screens; fi
fi
percent=$(awk -v s="$scale" 'BEGIN { printf "%d", s * 100 + 0.5 }')
case $set in
  help) default=$tree/resources/help/images ;;
  screens) default=$tree/docs/screens-x$percent ;;
  readme) default=$tree/docs ;;
  *) echo "unknown set $set" >&2; exit 2 ;;
esac
out=$(realpath -m "${1:-$default}")
bin=$tree/build/screenshots
for tool in Xvfb openbox convert; do
  command -v "$tool" >/dev/null || {
    echo "$tool is missing: apt-get install xvfb openbox xdotool imagemagick" >&2
    exit 1
  }
done

export CCACHE_BASEDIR="$tree" CCACHE_NOHASHDIR=1
cmake -S tools/screenshots -B "$bin" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$bin" -j"$(nproc)" --target tavro_screenshots tavro3 tavro_examples tavro_expert_file

# A display of its own, a window manager on it, and a settings file that
# starts empty, so that every run draws the same windows. The screen is large
# enough for the main window at the size a larger font asks.
display=:$((90 + RANDOM % 100))
work=$(mktemp -d)
Xvfb "$display" -screen 0 1920x1200x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
cleanup() {
  [ -n "${wm_pid:-}" ] && kill "$wm_pid" 2>/dev/null || true
  kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export DISPLAY=$display
for _ in $(seq 50); do
  [ -e "/tmp/.X11-unix/X${display#:}" ] && break
  sleep 0.1
done
openbox >"$work/openbox.log" 2>&1 &
wm_pid=$!
sleep 1

mkdir -p "$out"
status=0
XDG_CONFIG_HOME=$work/config TMPDIR=$work QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 \
  "$bin/tavro_screenshots" --font-scale "$scale" --set "$set" "$bin/tavro3/app" "$out" \
  >"$work/taken" 2>"$work/said" || status=$?
cat "$work/said" >&2

# Fewer colours where that makes the picture much smaller (only the pictures
# taken now: docs/ holds others).
while read -r png; do
  convert "$png" -colors 256 PNG8:"$work/small.png"
  if [ "$(stat -c %s "$work/small.png")" -lt "$(stat -c %s "$png")" ]; then
    mv "$work/small.png" "$png"
  fi
done <"$work/taken"
echo "$(wc -l <"$work/taken") pictures in $out"
exit "$status"
