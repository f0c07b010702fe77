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

# Songs for the My songs check, made here: a click track at 120 bpm (a 30 ms click every beat,
# 24 s, 44.1 kHz stereo: the browser resamples it) as OGG Vorbis, a chart naming it, and a text
# file named as audio.
mkdir -p "$out/fixtures"
sox -n -r 44100 -c 2 "$out/fixtures/beat.wav" synth 0.03 sine 1500 fade 0 0.03 0.02 pad 0 0.47
sox "$out/fixtures/beat.wav" "$out/fixtures/click.wav" repeat 47
sox "$out/fixtures/click.wav" -C 0 "$out/fixtures/click.ogg"
rm "$out/fixtures/beat.wav" "$out/fixtures/click.wav"
printf 'this is a text file, not a song\n' >"$out/fixtures/not_audio.ogg"
{
  printf '#VERSION:0.83;\n#TITLE:Phone Clicks;\n#ARTIST:Lanefire Tests;\n#MUSIC:click.ogg;\n'
  printf '#OFFSET:0.000;\n#BPMS:0.000=120.000;\n#NOTEDATA:;\n#STEPSTYPE:dance-single;\n'
  printf '#DIFFICULTY:Medium;\n#METER:3;\n#NOTES:\n0000\n0000\n0000\n0000\n,\n'
  for _ in 1 2 3 4 5 6 7 8 9 10; do printf '1000\n0100\n0010\n0001\n,\n'; done
  printf '1000\n0000\n0000\n0000\n;\n'
} >"$out/fixtures/song.ssc"

node "$root/web/test/phone.mjs" --url "$url" --out "$out" || status=1
echo "web-test.sh: screenshots and logs in $out"
exit "$status"
