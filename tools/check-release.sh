#!/usr/bin/env bash
# Checks the README's two commands on a fresh Debian release, as a new user
# of that release meets them:
#   bash tools/check-release.sh <release> [--package]      (e.g. trixie, bookworm)
# Makes a fresh Debian root (debootstrap, minbase) in build-release/<release>/,
# with a user who has sudo, clones the committed tree (HEAD) into the user's
# home and there, as that user, runs the README's run command (the program is
# started offscreen on the example, and must still run after a while) and its
# test command. --package also builds the Debian package there, checks that it
# installs, starts, opens an example and removes cleanly (tools/package.sh
# --check) and runs lintian on it.
# Needs root, or sudo, on this machine (debootstrap, mounts, chroot) and a
# Debian mirror (DEBIAN_MIRROR, default http://deb.debian.org/debian). The
# user's compiler cache is kept in build-release/<release>.ccache between runs.
set -euo pipefail
cd "$(dirname "$0")/.."
release=""
package=0
for a in "$@"; do
  case "$a" in
    --package) package=1 ;;
    -*) echo "check-release.sh: unknown argument $a" >&2; exit 2 ;;
    *) release=$a ;;
  esac
done
[ -n "$release" ] || { echo "usage: bash tools/check-release.sh <release> [--package]" >&2; exit 2; }
fail() { echo "check-release.sh ($release): $*" >&2; exit 1; }
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}
base="$PWD/build-release"
root="$base/$release"
cache="$base/$release.ccache"
user=forester
home=/home/$user
start=$SECONDS

if ! command -v debootstrap >/dev/null; then
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends debootstrap
fi

# The mounts below the root, innermost first.
mounts=(dev/pts dev proc sys "${home#/}/.cache/ccache")
unmount() {
  local m
  for m in "${mounts[@]}"; do
    if mountpoint -q "$root/$m" 2>/dev/null; then $SUDO umount -l "$root/$m" || true; fi
  done
}
trap unmount EXIT
trap 'exit 143' TERM INT

# A fresh root each time: nothing of an earlier run counts.
if [ -e "$root" ]; then
  unmount
  for m in "${mounts[@]}"; do
    ! mountpoint -q "$root/$m" 2>/dev/null || fail "$root/$m is still mounted"
  done
  $SUDO rm -rf --one-file-system "$root"
fi
mkdir -p "$base" "$cache"
# debootstrap's result is kept for a day: a later run on this machine starts
# from the same untouched base instead of making it again.
tarball="$base/$release.base.tar"
if [ -n "$(find "$tarball" -mmin -1440 2>/dev/null)" ]; then
  echo "check-release.sh: a $release root from $tarball (made $(date -r "$tarball" +%F\ %R))"
  $SUDO mkdir "$root"
  $SUDO tar -C "$root" -xpf "$tarball"
else
  echo "check-release.sh: making a $release root in $root"
  if ! $SUDO debootstrap --variant=minbase --include=ca-certificates,sudo,git "$release" "$root" \
       "$mirror" >"$base/$release.debootstrap.log" 2>&1; then
    tail -n 20 "$base/$release.debootstrap.log" >&2
    fail "debootstrap failed"
  fi
  $SUDO tar -C "$root" -cpf "$tarball.new" . && $SUDO mv "$tarball.new" "$tarball"
fi
echo "check-release.sh: root made in $((SECONDS - start)) s"

# The network's name service, this machine's name (sudo looks it up), and a
# user with sudo as a desktop's first user has it.
$SUDO cp -L /etc/resolv.conf "$root/etc/resolv.conf"
printf '127.0.1.1\t%s\n' "$(hostname)" | $SUDO tee -a "$root/etc/hosts" >/dev/null
$SUDO chroot "$root" useradd -m -s /bin/bash "$user"
echo "$user ALL=(ALL) NOPASSWD: ALL" | $SUDO tee "$root/etc/sudoers.d/$user" >/dev/null
$SUDO chmod 0440 "$root/etc/sudoers.d/$user"
$SUDO mount -t proc proc "$root/proc"
$SUDO mount -t sysfs sys "$root/sys"
$SUDO mount --bind /dev "$root/dev"
$SUDO mount --bind /dev/pts "$root/dev/pts"
$SUDO mkdir -p "$root$home/.cache/ccache"
$SUDO mount --bind "$cache" "$root$home/.cache/ccache"

# The committed tree, as a clone.
$SUDO git clone -q --no-hardlinks "$PWD" "$root$home/tavro3"
$SUDO chroot "$root" chown -R "$user:" "$home"

# Runs a command as the user, in the clone, with a login's plain environment.
as_user() {
  $SUDO chroot "$root" runuser -u "$user" -- env -i HOME="$home" USER="$user" LOGNAME="$user" \
    PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8 bash -c "cd ~/tavro3 && $1"
}

# The run command: it installs, builds and starts the program on the example.
# Offscreen, the program runs until it is stopped: it must still run after 15 s.
echo "check-release.sh: the run command"
t=$SECONDS
as_user 'QT_QPA_PLATFORM=offscreen TMPDIR=$HOME/tmp; mkdir -p $TMPDIR; export QT_QPA_PLATFORM TMPDIR
bash tools/run.sh build/app/Examples/MixedOak1.TAVRO3 &
pid=$!
program=$PWD/build/app/tavro3
# run.sh becomes the program (exec) once it is built.
while kill -0 $pid 2>/dev/null && [ "$(readlink /proc/$pid/exe)" != "$program" ]; do sleep 1; done
kill -0 $pid 2>/dev/null || { wait $pid; echo "the run command ended with status $?" >&2; exit 1; }
sleep 15
kill -0 $pid 2>/dev/null || { wait $pid; echo "the program ended with status $? instead of running" >&2; exit 1; }
kill $pid; wait $pid || true' || fail "the run command failed"
echo "check-release.sh: the run command worked ($((SECONDS - t)) s)"

echo "check-release.sh: the test command"
t=$SECONDS
as_user 'bash tools/test.sh' || fail "the test command failed"
echo "check-release.sh: the test command passed ($((SECONDS - t)) s)"

if [ "$package" -eq 1 ]; then
  echo "check-release.sh: the package"
  t=$SECONDS
  as_user 'bash tools/package.sh --check' || fail "the package check failed"
  as_user 'sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends lintian >/dev/null
lintian --fail-on error build-deb/tavro3_*.deb' || fail "lintian found errors in the package"
  echo "check-release.sh: the package installed, started and was removed cleanly ($((SECONDS - t)) s)"
fi
echo "check-release.sh: $release passed in $((SECONDS - start)) s"
