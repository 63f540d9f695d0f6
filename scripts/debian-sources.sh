# Sourced by the set-up scripts: source lines (deb-src) for the Debian mirrors already
# configured, so that `apt-get source` can fetch the same versions as the installed packages.
# Uses $sudo from the caller. Returns 1 when no Debian mirror is configured.
add_debian_sources() {
  local list=/etc/apt/sources.list.d
  if [ -f "$list/debian.sources" ]; then
    sed 's/^Types: deb$/Types: deb-src/' "$list/debian.sources" |
      $sudo tee "$list/debian-src.sources" >/dev/null
  elif grep -qs '^deb .*debian' /etc/apt/sources.list; then
    sed -n 's/^deb \(.*debian.*\)$/deb-src \1/p' /etc/apt/sources.list |
      $sudo tee "$list/debian-src.list" >/dev/null
  else
    return 1
  fi
  $sudo apt-get update -qq
}
