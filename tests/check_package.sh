#!/usr/bin/env bash
# Builds the Debian package from the build folder and checks what it holds:
# every installed file under /usr, the program, its library and data in
# place, the dependencies computed from the libraries plus the run-time
# packages, and the menu, session and AppStream entries valid.
#   check_package.sh BUILD_DIR
set -u
BUILD="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAIL: $*"; status=1; }

# A package of its own, so a parallel run never meets a half-written one.
(cd "$work" && cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$work/out" > "$work/cpack.log" 2>&1) \
    || { cat "$work/cpack.log"; echo "FAIL: cpack"; exit 1; }
deb=$(ls "$work"/out/pelorix-os_*_amd64.deb 2> /dev/null | head -n1)
[[ -f "$deb" ]] || { echo "FAIL: no package written"; exit 1; }

dpkg-deb --contents "$deb" | awk '{print $6}' | sed 's|^\./|/|' > "$work/files"
dpkg-deb --field "$deb" Depends | tr ',' '\n' | sed 's/^ *//; s/ (.*//' > "$work/depends"

while read -r f; do
    [[ "$f" == /usr/* ]] || fail "installs outside /usr: $f"
done < "$work/files"
for f in /usr/bin/pelorix-os /usr/lib/pelorix-os/pelorix /usr/lib/pelorix-os/libpelorix-browser.so /usr/lib/pelorix-os/pelorix-web \
    /usr/lib/pelorix-os/pelorix-session /usr/lib/pelorix-os/pelorix-wayland-session /usr/share/pelorix-os/fonts/fonts.conf \
    /usr/share/pelorix-os/配置文件/Lock.ini /usr/share/pelorix-os/配置文件/key.ini \
    /usr/share/pelorix-os/配置文件/Application/OSweather.ini /usr/share/pelorix-os/User/示例视频.mkv \
    /usr/share/applications/pelorix-os.desktop /usr/share/xsessions/pelorix-os.desktop /usr/share/wayland-sessions/pelorix-os.desktop \
    /usr/share/metainfo/org.pelorix.pelorixos.metainfo.xml \
    /usr/share/icons/hicolor/48x48/apps/pelorix-os.png /usr/share/icons/hicolor/128x128/apps/pelorix-os.png \
    /usr/share/icons/hicolor/256x256/apps/pelorix-os.png; do
    grep -qxF "$f" "$work/files" || fail "missing $f"
done
# The sample sites' address file is for the build tree only.
grep -q "Sites.ini" "$work/files" && fail "ships Sites.ini"
dpkg-deb --contents "$deb" | grep "usr/bin/pelorix-os -> ../lib/pelorix-os/pelorix" > /dev/null \
    || fail "/usr/bin/pelorix-os is not a link to the program"

# From the libraries (dpkg-shlibdeps), and what is loaded at run time.
for p in libqt6widgets6 libqt6network6 libqt6multimedia6 libqt6webenginewidgets6 libgumbo1 \
    gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-libav fonts-noto-cjk \
    qt6-translations-l10n qt6-wayland libqt6webenginecore6-bin libqt6webengine6-data; do
    grep -qxF "$p" "$work/depends" || fail "does not depend on $p"
done
dpkg-deb --field "$deb" Recommends | tr ',' '\n' | sed 's/^ *//; s/ (.*//' > "$work/recommends"
for p in fcitx5-frontend-qt6 at-spi2-core cage xwayland; do
    grep -qxF "$p" "$work/recommends" || fail "does not recommend $p"
done
# Nothing the build alone needs.
grep -E -- "-dev$" "$work/depends" && fail "depends on a development package"

dpkg-deb --extract "$deb" "$work/root"
desktop-file-validate "$work/root/usr/share/applications/pelorix-os.desktop" || fail "menu entry"
grep -qx "Exec=pelorix-os" "$work/root/usr/share/applications/pelorix-os.desktop" || fail "menu entry's Exec"
for session in xsessions wayland-sessions; do
    entry="$work/root/usr/share/$session/pelorix-os.desktop"
    desktop-file-validate "$entry" || fail "$session entry"
    exec_line=$(sed -n 's/^Exec=//p' "$entry")
    [[ -x "$work/root$exec_line" ]] || fail "$session Exec $exec_line is not in the package"
done
grep -q "exec cage " "$work/root/usr/lib/pelorix-os/pelorix-wayland-session" \
    || fail "the Wayland session does not run the shell in cage"
appstreamcli validate --no-net --pedantic "$work/root/usr/share/metainfo/org.pelorix.pelorixos.metainfo.xml" \
    || fail "AppStream metainfo"
for size in 48 128 256; do
    file "$work/root/usr/share/icons/hicolor/${size}x${size}/apps/pelorix-os.png" | grep -q "$size x $size" \
        || fail "icon is not ${size} x ${size}"
done
((status == 0)) && echo "package $(basename "$deb"): $(wc -l < "$work/files") entries, $(wc -l < "$work/depends") dependencies, entries valid"
exit $status
