#!/usr/bin/env bash
# Checks the browser build as a phone meets it: serves build/web on 127.0.0.1 and drives Debian's
# chromium headless at a phone's size (390x844, device pixel ratio 3, touch) over the DevTools
# protocol (web/test/phone.mjs). Screenshots and logs go to build/web-test/.
#
#   scripts/web-test.sh            builds build/web first when it is missing
#   scripts/web-test.sh --build    rebuilds it first (scripts/web.sh)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$root/build/web-test"
build=0
for a in "$@"; do
  case "$a" in
    --build) build=1 ;;
    -h|--help) sed -n '2,8p' "$0"; exit 0 ;;
    *) echo "web-test.sh: unknown option '$a'" >&2; exit 2 ;;
  esac
done

if [ "$build" = 1 ] || [ ! -f "$root/build/web/lanefire.wasm" ]; then
  "$root/scripts/web.sh"
fi

"$root/scripts/setup.sh" --web

rm -rf "$out"
mkdir -p "$out"
# A free port on the loopback interface, chosen by the server itself (port 0), read from its first line.
# The log exists before the server starts (its redirect happens in the background child, which
# may not have run when the first read below does).
: >"$out/server.log"
python3 -u "$root/web/serve.py" --dir "$root/build/web" --tests "$root/web/test" --port 0 --quiet \
  >"$out/server.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
url=""
for _ in $(seq 1 100); do
  url="$(sed -n 's/^serving .* on \(http:[^ ]*\)$/\1/p' "$out/server.log")"
  [ -n "$url" ] && break
  sleep 0.05
done
if [ -z "$url" ]; then
  cat "$out/server.log" >&2
  echo "web-test.sh: the server did not start" >&2
  exit 1
fi

# Sizes as a first visit downloads them (gzip, as a static host would send them).
wasm=$(gzip -9c "$root/build/web/lanefire.wasm" | wc -c)
data=$(gzip -9c "$root/build/web/lanefire.data" | wc -c)
js=$(gzip -9c "$root/build/web/lanefire.js" | wc -c)
total=$((wasm + data + js))
echo "download (gzip): wasm $wasm + data $data + js $js = $total bytes"
status=0
if [ "$total" -gt $((8 * 1024 * 1024)) ]; then
  echo "FAIL the first visit downloads more than 8 MB compressed"
  status=1
fi

# The browser build's batching of compiles (web/unity_groups.py) keeps clashing helpers apart.
python3 "$root/web/test/unity_groups_test.py" || status=1

node "$root/web/test/phone.mjs" --url "$url" --out "$out" || status=1
echo "web-test.sh: screenshots and logs in $out"
exit "$status"
