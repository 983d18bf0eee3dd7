#!/usr/bin/env bash
# Draws the page's icons from icon.svg with headless Chromium (run after
# changing the picture; the PNGs are kept in the repository). The maskable icon
# keeps the picture inside the middle 80%, which every launcher shape shows.
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
draw() {  # size scale output
  cat >"$work/page.html" <<HTML
<html><body style="margin:0;background:#1b2a3a;display:flex;align-items:center;justify-content:center;width:$1px;height:$1px">
<img src="file://$PWD/icon.svg" style="width:$(($1 * $2 / 100))px;height:$(($1 * $2 / 100))px"></body></html>
HTML
  chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --window-size="$1,$1" \
    --screenshot="$work/out.png" "file://$work/page.html" >/dev/null 2>&1
  mv "$work/out.png" "$3"
}
draw 192 100 icon-192.png
draw 512 100 icon-512.png
draw 512 80 icon-maskable-512.png
