#!/usr/bin/env bash
# Removes what "cmake --install build --prefix <folder>" installed: every file
# build/install_manifest.txt lists, the folders that leaves empty (but
# <folder>/bin and <folder>/share), and our entries in the folder's MIME and
# menu caches. Caches that then describe
# nothing (no other program's type or menu entry is there) go too.
# The user's settings and temporary files are not touched (see the README).
#   bash tools/uninstall.sh [manifest]     (build/install_manifest.txt)
set -euo pipefail
cd "$(dirname "$0")/.."
manifest=${1:-build/install_manifest.txt}
[ -f "$manifest" ] || { echo "uninstall.sh: no $manifest: nothing was installed from this tree" >&2; exit 1; }
link=$(grep -m1 '/bin/tavro3$' "$manifest" || true)
[ -n "$link" ] || { echo "uninstall.sh: $manifest does not list bin/tavro3" >&2; exit 1; }
prefix=$(dirname "$(dirname "$link")")
share="$prefix/share"

while IFS= read -r f || [ -n "$f" ]; do
  rm -f -- "$f"
done < "$manifest"

# The caches, made again without our entries; when nothing else is described
# in them, nothing of them is kept.
if [ -d "$share/mime" ]; then
  if [ -z "$(ls -A "$share/mime/packages" 2>/dev/null)" ]; then
    rm -rf -- "$share/mime"
  elif command -v update-mime-database >/dev/null; then
    update-mime-database "$share/mime"
  fi
fi
if [ -d "$share/applications" ]; then
  if [ -z "$(find "$share/applications" -name '*.desktop' -print -quit)" ]; then
    rm -f -- "$share/applications/mimeinfo.cache"
  elif command -v update-desktop-database >/dev/null; then
    update-desktop-database "$share/applications"
  fi
fi

# Folders left empty, up to the prefix; <prefix>/bin and <prefix>/share stay
# (standard folders that other programs use too).
prune() {
  local d=$1
  while [ "${d#"$prefix"/}" != "$d" ] && [ "$d" != "$prefix/bin" ] && [ "$d" != "$share" ] \
        && rmdir -- "$d" 2>/dev/null; do
    d=$(dirname "$d")
  done
}
while IFS= read -r f || [ -n "$f" ]; do prune "$(dirname "$f")"; done < "$manifest"
prune "$share/mime/packages"
prune "$share/applications"
echo "Removed the installation under $prefix."
