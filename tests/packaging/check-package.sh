#!/bin/sh
# Builds the Debian package from the build folder, checks what it holds (layout, desktop file,
# icons, metainfo, control fields), unpacks it into a throw-away root and starts the unpacked
# game there on the offscreen platform, with a home folder of its own and SDL's disk driver as
# speaker: the game must find its data through the installed layout and play its music.
# Usage: check-package.sh <cpack> <CPackConfig.cmake> <desktop id> <version>
set -u
cpack=$1
config=$2
app_id=$3
version=$4
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

"$cpack" --config "$config" -B "$work/out" >"$work/cpack.log" 2>&1 || {
    cat "$work/cpack.log"
    echo "FAIL: cpack could not build the package"
    exit 1
}
arch=$(dpkg --print-architecture)
deb="$work/out/kwaffels_${version}_${arch}.deb"
[ -f "$deb" ] || { ls "$work/out"; echo "FAIL: no $(basename "$deb")"; exit 1; }

# Control fields.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = kwaffels ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)'"
[ "$(field Section)" = games ] || fail "Section is '$(field Section)'"
field Maintainer | grep -q '<.*@.*>' || fail "Maintainer '$(field Maintainer)' has no mail address"
# The drivers are plugins (no shared-library dependency finds them): SQLite for the history,
# PostgreSQL for a school's server; Qt's own Dutch texts for its dialogs.
for dependency in timgm6mb-soundfont fonts-liberation2 libqt6widgets6 libsdl2-mixer-2.0-0 libc6 \
    libqt6sql6-sqlite libqt6sql6-psql qt6-translations-l10n; do
    field Depends | grep -q "$dependency" || fail "Depends lacks $dependency: $(field Depends)"
done
field Description | grep -q 'primary-school' || fail "Description has no English text"
field Description | grep -q 'basisschool' || fail "Description has no Dutch text"

# Layout: every file under /usr, in its place.
dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./|/|' >"$work/contents"
grep -v '^/usr/' "$work/contents" | grep -v '^/$' >"$work/outside" && fail "files outside /usr: $(cat "$work/outside")"
for file in /usr/bin/kwaffels \
    /usr/share/kwaffels/Beeld/kwaffels1.jpg /usr/share/kwaffels/Beeld/kwaffel10.gif \
    /usr/share/kwaffels/Geluid/goed.wav /usr/share/kwaffels/Geluid/cooleys.mid \
    /usr/share/kwaffels/Data/Help.txt /usr/share/kwaffels/Data/scores1.dat \
    "/usr/share/applications/$app_id.desktop" "/usr/share/metainfo/$app_id.metainfo.xml" \
    "/usr/share/icons/hicolor/scalable/apps/$app_id.svg"; do
    grep -qx "$file" "$work/contents" || fail "the package lacks $file"
done
grep -q '/kwaffels.desktop$' "$work/contents" && fail "the build folder's launcher is in the package"

# Unpacked: the desktop file resolves its Exec and Icon, the icons have their sizes.
root="$work/root"
dpkg -x "$deb" "$root" || fail "dpkg -x failed"
desktop="$root/usr/share/applications/$app_id.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate refuses $desktop"
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
icon=$(sed -n 's/^Icon=//p' "$desktop")
[ "$exec_line" = kwaffels ] || fail "Exec is '$exec_line', not the program on the PATH"
[ -x "$root/usr/bin/$exec_line" ] || fail "Exec '$exec_line' is not in /usr/bin"
[ "$icon" = "$app_id" ] || fail "Icon is '$icon'"
python3 "$here/check-icons.py" "$root/usr/share/icons/hicolor" "$icon" 16 32 48 64 128 256 || fail "icons"
metainfo="$root/usr/share/metainfo/$app_id.metainfo.xml"
grep -q "<id>$app_id</id>" "$metainfo" || fail "metainfo id is not $app_id"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
    fail "metainfo does not launch $app_id.desktop"
grep -q '<content_rating type="oars-1.1"' "$metainfo" || fail "metainfo has no OARS rating"
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$metainfo" >"$work/appstream.log" 2>&1 ||
        fail "appstreamcli refuses the metainfo: $(cat "$work/appstream.log")"
fi

# The unpacked program runs from anywhere: --version without a display, then the game itself
# from a fresh home folder, where no Geluid lies in the current folder.
program="$root/usr/bin/kwaffels"
[ "$("$program" --version)" = "Kwaffels $version" ] || fail "the unpacked program's --version"
home="$work/home"
mkdir -p "$home"
(
    cd "$home" &&
        HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config" \
            QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/speaker.raw" \
            timeout 9 "$program" >"$work/run.log" 2>&1
)
code=$?
[ "$code" = 124 ] || fail "the unpacked game ended by itself with $code: $(cat "$work/run.log")"
python3 "$here/check-speaker.py" "$work/speaker.raw" || fail "the unpacked game played no music"

[ "$failures" = 0 ] && echo "package $(basename "$deb") checked"
exit "$failures"
