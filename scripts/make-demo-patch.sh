#!/bin/sh
# Packs patch 2 of the demo for a hot-update run: samples/demo with samples/demo-patch2 laid over it.
#
#   scripts/make-demo-patch.sh [--vornel PATH] [--payload-kib N] [OUT]
#
# Writes below OUT (default: build/demo-patch):
#   base/     the demo as the client ships it (packaged content, patch 0)
#   patch2/   the packaged patch (what a client holds once updated)
#   server/   the server side of patch 2: compressed files, version list, versionInfo.json and an install
#             package (installPackage-3.zip); serve it with `vornel serve OUT/server`
# and removes OUT/data, the client's data folder, so the next run starts as a fresh device.
#
# --vornel PATH      the vornel command (default: $VORNEL, else build/release/tools/vornel/vornel, else vornel
#                    on PATH)
# --payload-kib N    size of the generated filler file Assets/Game/BuildResources/Data/patch2-payload.txt, in
#                    KiB (default 256; 0: none); it makes the download long enough to watch at a low --rate
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
vornel=${VORNEL:-}
payload=256
out=""
while [ $# -gt 0 ]; do
    case "$1" in
        --vornel|--payload-kib)
            [ $# -ge 2 ] || { echo "make-demo-patch: $1 needs a value" >&2; exit 2; }
            if [ "$1" = --vornel ]; then vornel=$2; else payload=$2; fi
            shift 2 ;;
        -h|--help) sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        -*) echo "make-demo-patch: unknown option $1" >&2; exit 2 ;;
        *) out=$1; shift ;;
    esac
done
case "$payload" in ''|*[!0-9]*) echo "make-demo-patch: --payload-kib takes a whole number" >&2; exit 2 ;; esac
if [ -z "$vornel" ]; then
    if [ -x "$root/build/release/tools/vornel/vornel" ]; then
        vornel=$root/build/release/tools/vornel/vornel
    elif command -v vornel >/dev/null 2>&1; then
        vornel=$(command -v vornel)
    else
        echo "make-demo-patch: no vornel command found; build it or give --vornel PATH" >&2
        exit 2
    fi
fi
out=${out:-$root/build/demo-patch}
mkdir -p "$out"
out=$(cd "$out" && pwd)

stage=$(mktemp -d "${TMPDIR:-/tmp}/vornel-demo-patch.XXXXXX")
trap 'rm -rf "$stage"' EXIT INT TERM

# The patch's source: the demo, the patch's files over it, and the filler.
cp -R "$root/samples/demo" "$stage/src"
cp -R "$root/samples/demo-patch2/Assets" "$stage/src/"
# The desktop script list (vornel run --entrance pc) names the new module too.
printf '\ndemo/news.bytes\n' >> "$stage/src/Assets/Game/BuildResources/LuaScripts/prefileList.bytes"
if [ "$payload" -gt 0 ]; then
    mkdir -p "$stage/src/Assets/Game/BuildResources/Data"
    # Deterministic text (a Park-Miller sequence), 63 characters and a line feed per line, so every run packs
    # the same bytes; it compresses to about three quarters of its size.
    awk -v lines=$((payload * 16)) 'BEGIN {
        x = 20240101
        for (i = 0; i < lines; i++) {
            line = ""
            for (j = 0; j < 63; j++) { x = (x * 16807) % 2147483647; line = line sprintf("%c", 48 + x % 75) }
            print line
        }
    }' > "$stage/src/Assets/Game/BuildResources/Data/patch2-payload.txt"
fi

"$vornel" pack "$root/samples/demo" "$out/base"
"$vornel" pack "$stage/src" "$out/patch2" --patch 2 --server "$out/server" \
    --version-info "$root/samples/demo-patch2/versionInfo.json" --install-package 3
rm -rf "$out/data"

cat <<EOT

Patch 2 of the demo is in $out/server. In one terminal serve it (slowly, to watch the download):
  $vornel serve $out/server --rate 64k
and in another run a fresh client of the base content against it:
  $vornel run --mode updatable --content $out/base --data $out/data --answer yes
The client asks the version service, downloads the changed files with its progress and speed on the loading
screen, and logs "demo patch 2: ..." once the updated scripts run. A second run needs no download; remove
$out/data to start again as a fresh device (add --set installPackage=true to install the package first).
EOT
