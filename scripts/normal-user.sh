# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that, run as root, do part of their work as a
# normal user. make_normal_user NAME makes the user NAME with a home of its
# own and sets user and home; on exit the user goes again with its home and
# the folder tmux made for it. as_normal_user COMMAND... runs COMMAND as
# that user, in a clean environment with its home.
make_normal_user() {
  user=$1
  useradd --create-home --shell /bin/bash "$user"
  home=$(getent passwd "$user" | cut -d: -f6)
  normal_user_tmux="${TMUX_TMPDIR:-/tmp}/tmux-$(id -u "$user")"
  trap remove_normal_user EXIT
}
remove_normal_user() {
  userdel --remove "$user" 2> /dev/null || echo "could not remove the user $user: remove it with userdel --remove $user" >&2
  rm -rf "$normal_user_tmux"
}
as_normal_user() {
  runuser -u "$user" -- env -i HOME="$home" PATH="$PATH" LANG=C.UTF-8 "$@"
}
