# The install scripts' shared way with Debian's packages: which of a list are
# missing, how to act as root, and installing them. Sourced by
# install-deps.sh and install-web-deps.sh, not run by itself.

export DEBIAN_FRONTEND=noninteractive

# sr_missing_packages PACKAGE...: prints, one a line, those not installed.
sr_missing_packages() {
  local p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      echo "$p"
    fi
  done
}

# sr_find_root SCRIPT ADVICE: sets sr_sudo to what runs a command as root
# (nothing when this is root, else sudo); without sudo says so, with ADVICE,
# and fails.
sr_find_root() {
  sr_sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
      sr_sudo=(sudo)
    else
      echo "$1: not root and no sudo; $2" >&2
      return 1
    fi
  fi
}

# sr_apt_update: reads the package lists afresh, as root.
sr_apt_update() {
  "${sr_sudo[@]}" apt-get update -q
}

# sr_apt_install SCRIPT PACKAGE...: reads the package lists afresh and
# installs the packages, as root, saying which.
sr_apt_install() {
  local script=$1
  shift
  echo "$script: installing $*"
  sr_apt_update
  "${sr_sudo[@]}" apt-get install -y -q --no-install-recommends "$@"
}
