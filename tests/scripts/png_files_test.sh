#!/usr/bin/env bash
# scripts/png_files.sh: put_png leaves a picture whose pixels did not change as it was, writes
# one whose pixels did, and writes no time chunk, so painting twice gives the same bytes.
set -uo pipefail
root=$1
for tool in convert compare; do
  if ! command -v "$tool" >/dev/null; then
    # Skipped on a local run without ImageMagick; under CI the scripts need it.
    echo "png_files_test: $tool (ImageMagick) is missing"
    [ "${CI:-}" = true ] && exit 1
    exit 0
  fi
done
. "$root/scripts/png_files.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL $*" >&2; failures=$((failures + 1)); }
chunks() { python3 -c '
import struct, sys
data = open(sys.argv[1], "rb").read()
at = 8
while at < len(data):
    size, kind = struct.unpack(">I4s", data[at:at + 8])
    print(kind.decode())
    at += 12 + size' "$1"; }

convert -size 8x8 xc:red "$work/red.png"
convert -size 8x8 xc:blue "$work/blue.png"
out=$work/out.png
[ "$(put_png "$work/red.png" "$out")" = "wrote $out" ] || fail "a new picture is not reported written"
chunks "$out" | grep -qx -e tIME -e tEXt && fail "a time or text chunk was written: $(chunks "$out" | tr '\n' ' ')"
first=$(cat "$out" | md5sum)
touch -d '2000-01-01' "$out"
# The same pixels from a file with other bytes (its own date chunks): nothing written.
convert "$work/red.png" "$work/red_again.png"
[ -z "$(put_png "$work/red_again.png" "$out")" ] || fail "an unchanged picture was reported written"
[ "$(date -r "$out" +%Y)" = 2000 ] || fail "an unchanged picture was rewritten"
[ "$(cat "$out" | md5sum)" = "$first" ] || fail "an unchanged picture's bytes changed"
# Other pixels, and another size: written.
put_png "$work/blue.png" "$out" >/dev/null
[ "$(date -r "$out" +%Y)" != 2000 ] || fail "a changed picture was not written"
[ "$(compare -metric AE "$work/blue.png" "$out" null: 2>&1)" = 0 ] || fail "the written picture is not the new one"
put_png "$work/blue.png" "$out" 200% >/dev/null
[ "$(identify -format %w "$out")" = 16 ] || fail "an enlarged picture of another size was not written"
[ "$failures" = 0 ] && echo "png_files_test: passed"
exit $((failures > 0))
