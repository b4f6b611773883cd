#!/usr/bin/env bash
# Makes the pictures of docs/guide.md: starts the window under Xvfb with a window manager,
# drives it with xdotool and writes small PNGs into docs/images/, in English and Russian.
# Run scripts/run.sh first (it builds the program and the demo).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TRELVAN_BUILD:-$root/build}
out=$root/docs/images

packages=(xvfb xauth openbox xdotool imagemagick)
"$root/scripts/install_packages.sh" "${packages[@]}"
[ -x "$build/bin/trelvan7" ] && [ -f "$build/demo/demo.tpx" ] ||
  { echo "Build the program first: scripts/run.sh" >&2; exit 2; }

# A short folder name: the tree shows the project's full path in every picture.
work=$(mktemp -d /tmp/tv.XXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# A display of our own, so nothing on the user's screen is touched.
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1
mkdir -p "$out"

# Waits for a window whose title holds $1 and prints its id.
window() {
  xdotool search --sync --onlyvisible --name "$1" | head -1
}

# Prints the id of the newest visible window that is not $1 (a dialog over the main window).
dialog_over() {
  for _ in $(seq 100); do
    local id
    id=$(xdotool search --onlyvisible --name '.' | grep -vx "$1" | tail -1 || true)
    [ -n "$id" ] && { echo "$id"; return; }
    sleep 0.1
  done
  echo "No dialog came up" >&2
  return 1
}

# Saves window $1 as docs/images/$2.png, in 256 colours to keep it small; $3, when given, is
# the part of the window to keep (WxH+X+Y).
shoot() {
  sleep 1
  local part=()
  [ -n "${3:-}" ] && part=(-crop "$3" +repage)
  timeout 30 import -window "$1" "${part[@]}" -colors 256 "PNG8:$out/$2.png"
  echo "$out/$2.png"
}

# Closes every visible window but the main window $1 with key $2 (Escape unless told).
close_dialogs() {
  local id
  for _ in 1 2 3; do
    sleep 1
    for id in $(xdotool search --onlyvisible --name '.' | grep -vx "$1" || true); do
      xdotool windowactivate --sync "$id" 2>/dev/null && xdotool key "${2:-Escape}" || true
      sleep 0.5
    done
  done
}

# One pass over the demo in language $1 (English, Russian); pictures end in $2 (en, ru).
pass() {
  local language=$1 suffix=$2
  local program=$work/$suffix
  # A private copy of the program and the demo, so the build's settings and ROM stay as they are.
  cp -r "$build/bin" "$program"
  cp -r "$build/demo" "$program/demo"
  printf '[Main]\nLanguage=%s\n' "$language" >"$program/trelvan7.cfg"
  "$program/trelvan7" "$program/demo/demo.tpx" >/dev/null 2>&1 &
  local app=$!
  local main
  main=$(window "Trelvan")
  xdotool windowactivate --sync "$main"
  sleep 1.5

  # The demo as it opens: the tree, the Script group's strings, the panes of the first one.
  shoot "$main" "main-window-$suffix"

  # The tree opened down to the pointer list, with its properties below it.
  xdotool mousemove --window "$main" 120 91 click 1
  xdotool key Down Down Right Down Right Down Down Right Down
  sleep 1
  shoot "$main" "tree-list-$suffix" 293x723+0+58

  # Add Pointers asks for the first and the last offset of a pointer table.
  xdotool key ctrl+alt+p
  shoot "$(dialog_over "$main")" "add-pointers-$suffix"
  close_dialogs "$main"

  # Characters the table has no code for, typed at the end of the translation.
  xdotool mousemove --window "$main" 860 600 click 1
  xdotool key --window "$main" ctrl+End
  xdotool type --window "$main" --delay 40 " Café ~"
  sleep 1  # the fit meter settles after a pause in typing
  shoot "$main" "no-code-$suffix" 785x322+293+420

  # The Problems filter: only strings that are longer, have characters without a code or found
  # no room. The open box puts the chosen entry over itself; Problems is two rows below it.
  xdotool mousemove --window "$main" 1022 433 click 1
  sleep 0.7
  xdotool mousemove --window "$main" 1005 477 click 1
  sleep 1
  shoot "$main" "problems-$suffix" 785x368+293+80

  # Insert All: the result lists the string and draws the free space of every range.
  xdotool key --window "$main" ctrl+F9
  local result
  result=$(dialog_over "$main")
  shoot "$result" "insert-result-$suffix"
  # OK, then Close on the progress window that stays behind it.
  close_dialogs "$main" Return

  # Find, with the word typed in.
  xdotool mousemove --window "$main" 600 120 click 1
  xdotool key ctrl+f
  local find
  find=$(dialog_over "$main")
  xdotool type --delay 40 "Tower"
  shoot "$find" "find-$suffix"
  close_dialogs "$main"

  kill "$app" 2>/dev/null || true
  wait "$app" 2>/dev/null || true
}

pass English en
pass Russian ru
