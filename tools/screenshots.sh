#!/usr/bin/env bash
# Takes the help pages' screenshots again (resources/help/images/*.png): builds
# the screenshot taker (tools/screenshots/) with the program, starts it under
# Xvfb with a window manager on the example documents, and reduces the
# colours of the pictures it saved. Needs: xvfb openbox xdotool imagemagick
# (apt-get install xvfb openbox xdotool imagemagick); none of the build's or
# the tests' dependencies.
set -euo pipefail
cd "$(dirname "$0")/.."
tree=$PWD
out=${1:-$tree/resources/help/images}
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
# starts empty, so that every run draws the same windows.
display=:$((90 + RANDOM % 100))
work=$(mktemp -d)
Xvfb "$display" -screen 0 1280x900x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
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
XDG_CONFIG_HOME=$work/config TMPDIR=$work QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 \
  "$bin/tavro_screenshots" "$bin/tavro3/app" "$out"

# Fewer colours where that makes the picture much smaller.
for png in "$out"/*.png; do
  convert "$png" -colors 256 PNG8:"$work/small.png"
  if [ "$(stat -c %s "$work/small.png")" -lt "$(stat -c %s "$png")" ]; then
    mv "$work/small.png" "$png"
  fi
done
du -ch "$out"/*.png | tail -1
