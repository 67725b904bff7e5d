#!/usr/bin/env bash
# The compiler warnings of a build tree, kept beside each object as
# <object>.warn by cmake/keep-warnings.sh, so that an object compiled by an
# earlier build (the run command's, or a build that failed on a warning) still
# counts.
#   bash tools/warnings.sh prepare <build dir> [targets...]
#       removes the objects of the targets that have no kept warnings (built
#       before the launcher kept them), so the build compiles them again
#   bash tools/warnings.sh check <build dir> [targets...]
#       prints the kept warnings of every object of the targets; fails when
#       there are any
set -euo pipefail
mode=$1
dir=$2
shift 2
objects() {
  ninja -C "$dir" -t commands "$@" | grep -oE ' -o [^ ]+\.o( |$)' | awk '{ print $2 }' | sort -u
}
case "$mode" in
  prepare)
    objects "$@" | while read -r o; do
      if [ -e "$dir/$o" ] && [ ! -e "$dir/$o.warn" ]; then rm -f "$dir/$o"; fi
    done ;;
  check)
    found=0
    while read -r o; do
      w="$dir/$o.warn"
      if [ -s "$w" ] && grep -qE '(^|[: ])warning:' "$w"; then
        cat "$w" >&2
        found=1
      fi
    done < <(objects "$@")
    if [ "$found" -ne 0 ]; then
      echo "The build tree holds compiler warnings (above); the tests treat them as errors." >&2
      exit 1
    fi ;;
  *) echo "warnings.sh: prepare or check" >&2; exit 2 ;;
esac
