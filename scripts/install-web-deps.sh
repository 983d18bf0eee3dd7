#!/usr/bin/env bash
# Installs what the browser build and its checks need, on top of install-deps.sh:
# Debian's emscripten, brotli (to measure and serve compressed builds), chromium
# (the end-to-end check), fonttools (cuts the label font to the glyphs the game
# draws), dpkg-dev (for `apt-get source`), Bullet's Debian source package
# (compiled to WebAssembly by the build) and the npm packages of
# tests/web/package-lock.json. Only what is missing is fetched; run as root or
# with sudo available.
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/apt-packages.sh
sr_find_root install-web-deps "run as root or install sudo"

packages=(emscripten brotli chromium dpkg-dev python3-fonttools nodejs npm)
mapfile -t missing < <(sr_missing_packages "${packages[@]}")
# A node from another source (it ships npm itself) serves as well as Debian's.
if command -v node >/dev/null 2>&1 && command -v npm >/dev/null 2>&1; then
  kept=()
  for p in "${missing[@]}"; do
    [ "$p" = nodejs ] || [ "$p" = npm ] || kept+=("$p")
  done
  missing=("${kept[@]+"${kept[@]}"}")
fi
updated=0
if [ ${#missing[@]} -gt 0 ]; then
  sr_apt_install install-web-deps "${missing[@]}"
  updated=1
fi

# Bullet's source, from the same archive the machine installs its packages from:
# the source entries are the machine's own binary entries with Types: deb-src.
bullet_dir=build/web-src/bullet
if [ ! -f "$bullet_dir/src/btBulletDynamicsCommon.h" ]; then
  src_list=/etc/apt/sources.list.d/squadrun-deb-src.sources
  if ! apt-cache showsrc bullet >/dev/null 2>&1 || [ -z "$(apt-cache showsrc bullet 2>/dev/null)" ]; then
    if [ ! -f "$src_list" ]; then
      codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
      tmp=$(mktemp)
      # deb822 files: every stanza of Types: deb whose suites are this release's.
      for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] || continue
        [ "$f" = "$src_list" ] && continue
        awk -v codename="$codename" '
          function flush() {
            if (stanza != "" && isdeb && (codename == "" || suites ~ codename)) {
              print stanza
            }
            stanza = ""; isdeb = 0; suites = ""
          }
          /^[[:space:]]*$/ { flush(); next }
          /^#/ { next }
          /^Types:/ { if ($0 ~ /[[:space:]]deb([[:space:]]|$)/) isdeb = 1; stanza = stanza "Types: deb-src\n"; next }
          /^Suites:/ { suites = $0 }
          { stanza = stanza $0 "\n" }
          END { flush() }
        ' "$f" >>"$tmp"
      done
      # One-line files: every `deb` line becomes a `deb-src` stanza.
      for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$f" ] || continue
        awk -v codename="$codename" '
          /^deb[[:space:]]/ {
            line = $0; sub(/^deb[[:space:]]+/, "", line)
            opts = ""
            if (line ~ /^\[/) { opts = substr(line, 2, index(line, "]") - 2); line = substr(line, index(line, "]") + 1) }
            n = split(line, w, /[[:space:]]+/)
            i = 1; while (w[i] == "") i++
            uri = w[i]; suite = w[i + 1]; comps = ""
            for (j = i + 2; j <= n; j++) comps = comps (comps == "" ? "" : " ") w[j]
            if (codename != "" && suite !~ codename) next
            printf "Types: deb-src\nURIs: %s\nSuites: %s\nComponents: %s\n", uri, suite, comps
            if (opts ~ /signed-by=/) { s = opts; sub(/.*signed-by=/, "", s); sub(/[[:space:]].*/, "", s); printf "Signed-By: %s\n", s }
            print ""
          }' "$f" >>"$tmp"
      done
      if [ ! -s "$tmp" ]; then
        echo "install-web-deps: no Debian entries in the apt sources to take source entries from" >&2
        rm -f "$tmp"
        exit 1
      fi
      echo "install-web-deps: adding source entries ($src_list) made from the machine's apt sources"
      "${sr_sudo[@]}" install -m 644 "$tmp" "$src_list"
      rm -f "$tmp"
      updated=0
    fi
    if [ "$updated" -eq 0 ]; then
      sr_apt_update
    fi
  fi
  work=$(mktemp -d)
  chmod 755 "$work"  # apt fetches as its own user
  echo "install-web-deps: fetching Bullet's source package"
  (cd "$work" && apt-get source -q --download-only bullet >/dev/null && dpkg-source --no-check -x ./*.dsc bullet >/dev/null)
  rm -rf "$bullet_dir"
  mkdir -p "$(dirname "$bullet_dir")"
  mv "$work/bullet" "$bullet_dir"
  rm -rf "$work"
fi

# The end-to-end check's npm packages, exactly as locked.
if [ ! -d tests/web/node_modules/puppeteer-core ]; then
  echo "install-web-deps: installing the npm packages of tests/web"
  (cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi
