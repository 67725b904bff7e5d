#!/bin/sh
# Compiler launcher: runs the compile (through ccache when it is the next
# argument) and keeps what it printed beside the object, as <object>.warn, so
# that a later build which skips the up-to-date object still sees its warnings
# (tools/build.sh --warnings-fail reads them).
obj=
prev=
for a in "$@"; do
  [ "$prev" = "-o" ] && obj=$a
  prev=$a
done
[ -n "$obj" ] || exec "$@"
"$@" 2>"$obj.warn.part"
rc=$?
cat "$obj.warn.part" >&2
mv -f "$obj.warn.part" "$obj.warn"
exit $rc
