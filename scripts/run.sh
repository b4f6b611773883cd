#!/usr/bin/env bash
# Sets up, builds (Release) and runs the program: the workbench when a display is there,
# otherwise the console insertion of the bundled demo project.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# Only what the program needs: trelvan7 brings the window program with it when the front end
# is configured. The tests are built by scripts/test.sh.
TRELVAN_TARGETS="trelvan7 trelvan_std_plugins trelvan_demo" "$root/scripts/setup.sh" "$root/build"
bin="$root/build/bin"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  # With nothing named, a newcomer sees the demo project at once.
  if [ $# -eq 0 ] && [ -f "$root/build/demo/demo.tpx" ]; then set -- "$root/build/demo/demo.tpx"; fi
  exec "$bin/trelvan7" "$@"
fi
echo "No display found: running the console mode instead of the workbench."
demo="$root/build/demo/demo.tpx"
if [ -f "$demo" ]; then
  "$bin/trelvan7" -i "$demo" && status=0 || status=$?
  [ -f "$root/build/demo/README.txt" ] && cat "$root/build/demo/README.txt"
  exit "$status"
fi
"$bin/trelvan7" -? </dev/null
