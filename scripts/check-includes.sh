#!/usr/bin/env bash
# Checks the include rules of the source tree (README, "For contributors"):
#   - a platform module (src/platform/NAME, or render/gl for the module gl)
#     includes only itself and the modules it depends on: its DEPS in
#     CMakeLists.txt and theirs in turn;
#   - platform includes nothing of the game or the app, the game nothing of the app;
#   - a game header includes only its own folder, game/common/ and platform/:
#     another subsystem's classes are forward-declared;
#   - game code includes no SDL, GL or Bullet header.
# Prints each breach as FILE:LINE: reason and exits 1 when there is any.
# Usage: scripts/check-includes.sh [ROOT]   (ROOT holds CMakeLists.txt and src/)
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root"

declare -A deps=()
while read -r name rest; do
  dir="$name"
  if [[ "$rest" =~ DIR[[:space:]]+([a-z/]+) ]]; then
    dir="${BASH_REMATCH[1]}"
  fi
  list=""
  if [[ " $rest" =~ [[:space:]]DEPS[[:space:]]+([a-z[:space:]]+) ]]; then
    # The words after DEPS up to the next keyword (TEST_DEPS are the tests').
    for word in ${BASH_REMATCH[1]}; do
      list+=" $word"
    done
  fi
  deps["$name"]="$list"
  dirs+=("$name=$dir")
done < <(sed -nE 's/^sr_platform_module\(([a-z]+)[[:space:]]*(.*)\)[[:space:]]*$/\1 \2/p' CMakeLists.txt)

# The module a platform path belongs to, in $module: the longest module
# folder it lies in (render/gl/ is gl, the rest of render/ is render).
module_of() {
  local path="$1" bestLength=0 entry dir
  module=""
  for entry in "${dirs[@]}"; do
    dir="${entry#*=}"
    if [[ "$path" == "$dir/"* && ${#dir} -gt $bestLength ]]; then
      module="${entry%%=*}"
      bestLength=${#dir}
    fi
  done
}

# Every module a module may include: itself and its dependencies, all the way down.
declare -A allowed=()
closure() {
  local name="$1" seen=" $1 " queue=(${deps[$1]:-}) next
  while [ ${#queue[@]} -gt 0 ]; do
    next="${queue[0]}"
    queue=("${queue[@]:1}")
    if [[ "$seen" != *" $next "* ]]; then
      seen+="$next "
      queue+=(${deps[$next]:-})
    fi
  done
  echo "$seen"
}
for name in "${!deps[@]}"; do
  allowed["$name"]="$(closure "$name")"
done

include_pattern='include[[:space:]]*[<"]([^">]+)[">]'
faults=0
fault() {
  echo "$1: $2"
  faults=$((faults + 1))
}

while IFS= read -r hit; do
  file="${hit%%:*}"
  rest="${hit#*:}"
  line="${rest%%:*}"
  [[ "${rest#*:}" =~ $include_pattern ]] || continue
  included="${BASH_REMATCH[1]}"
  where="$file:$line"
  case "$file" in
    src/platform/*)
      case "$included" in
        game/* | app/*) fault "$where" "the platform knows nothing of the game or the app ($included)" ;;
        platform/*)
          module_of "${file#src/platform/}"
          own="$module"
          module_of "${included#platform/}"
          target="$module"
          if [ -n "$own" ] && [ -n "$target" ] && [[ "${allowed[$own]}" != *" $target "* ]]; then
            fault "$where" "module $own includes $included, but $target is not among its DEPS in CMakeLists.txt"
          fi
          ;;
      esac
      ;;
    src/game/*)
      case "$included" in
        app/*) fault "$where" "the game knows nothing of the app ($included)" ;;
        SDL* | SDL2/* | GLES*/* | EGL/* | bullet/* | bt*.h)
          fault "$where" "game code includes no SDL, GL or Bullet header ($included): they live behind platform/"
          ;;
      esac
      sub="${file#src/game/}"
      if [[ "$file" == *.h && "$sub" == */* && "$included" == game/* ]]; then
        own="${sub%%/*}"
        other="${included#game/}"
        other="${other%%/*}"
        if [ "$other" != "$own" ] && [ "$other" != "common" ]; then
          fault "$where" "a game header includes its own folder, game/common/ and platform/ ($included): forward-declare the class and include it in the .cpp"
        fi
      fi
      ;;
  esac
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include' src --include='*.h' --include='*.cpp' || true)

if [ "$faults" -gt 0 ]; then
  echo "check-includes: $faults include(s) break the rules"
  exit 1
fi
echo "check-includes: every include keeps the rules"
