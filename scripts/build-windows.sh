#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds radioprog for Windows x86-64 on Debian with MinGW-w64 and the shared Qt for Windows.
# Usage: scripts/build-windows.sh [BUILD_DIR]   (default build-win)
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build-win}
toolchains=${RADIOPROG_WIN_TOOLCHAINS:-$PWD/../shared/toolchains}
qt_archive=$toolchains/qt-6.4.2-mingw-w64-x86_64.tar.xz
if [ ! -f "$qt_archive" ] || [ ! -f "$toolchains/mingw-w64-x86_64.cmake" ]; then
    echo "The Windows toolchain is missing: $qt_archive and mingw-w64-x86_64.cmake beside it" \
         "are needed (set RADIOPROG_WIN_TOOLCHAINS to the folder that holds them)." >&2
    exit 1
fi
# The host's Qt tools (moc, rcc), the cross compiler, Wine to run the build's own tools (the
# default image, the icon), NSIS, zip, and Qt's translations and Python for the folder.
scripts/apt-install.sh cmake ninja-build qt6-base-dev-tools qt6-translations-l10n \
    nlohmann-json3-dev ccache python3 g++-mingw-w64-x86-64-posix wine wine64 nsis zip

mkdir -p "$build_dir"
qt_dir=$PWD/$build_dir/qt-6.4.2-mingw-w64-x86_64
if [ ! -f "$qt_dir/.unpacked" ] || [ "$qt_archive" -nt "$qt_dir/.unpacked" ]; then
    rm -rf "$qt_dir"
    tar -xJf "$qt_archive" -C "$build_dir"
    touch "$qt_dir/.unpacked"
fi
# A DLL whose contents no longer match the checksum its linker stamped into it was damaged
# after it was made: a program that loads it crashes at start. Said now, and again at the end.
damaged_list=$PWD/$build_dir/damaged-toolchain.txt
if ! scripts/check-pe-files.py "$qt_dir"/bin/*.dll "$qt_dir"/plugins/*/*.dll >"$damaged_list"; then
    echo "WARNING: the Windows toolchain is damaged; these files fail their checksum:" >&2
    sed 's/^/  /' "$damaged_list" >&2
else
    rm -f "$damaged_list"
fi

# -O2 rather than CMake's -O3 for Release: smaller programs, a quicker build, the same speed
# for a program that mostly waits for a radio.
options=(-DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG")
if command -v ccache >/dev/null; then
    options+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-true}
fi
if [ "${CI:-}" = true ]; then
    options+=(-DRADIOPROG_WERROR=ON)
fi
cmake -S . -B "$build_dir" -G Ninja "${options[@]}" \
    -DCMAKE_TOOLCHAIN_FILE="$toolchains/mingw-w64-x86_64.cmake" \
    -DCMAKE_PREFIX_PATH="$qt_dir" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
cmake --build "$build_dir" -j "$(nproc)" ${BUILD_TARGET:+--target "$BUILD_TARGET"}

# The program's folder: the programs, the DLLs they load (found by following their imports, so
# nothing they do not need), Qt's plugins for the screen, the style, SVG pictures and icons,
# the settings file, the default image, Qt's Chinese translation and the user manual.
version=$(sed -n 's/^project(radioprog VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
name=radioprog-$version-windows-x64
dist=$build_dir/dist/$name
rm -rf "$build_dir/dist"
mkdir -p "$dist"
bin=$build_dir/bin
cp "$bin/radioprog.exe" "$bin/radioprog-cli.exe" "$bin/Default_144420.dat" "$bin/qt.conf" \
   "$bin/radioprog.ico" "$dist/"
cp resources/Radio.INI "$dist/Radio.INI"
cp LICENSE "$dist/LICENSE.txt"
plugins=(platforms/qwindows.dll styles/qwindowsvistastyle.dll imageformats/qsvg.dll
         iconengines/qsvgicon.dll)
for plugin in "${plugins[@]}"; do
    mkdir -p "$dist/$(dirname "$plugin")"
    cp "$qt_dir/plugins/$plugin" "$dist/$plugin"
done
dll_folders=("$qt_dir/bin" /usr/lib/gcc/x86_64-w64-mingw32/12-posix /usr/x86_64-w64-mingw32/lib)
pending=("$dist"/*.exe "${plugins[@]/#/$dist/}")
while ((${#pending[@]})); do
    file=${pending[0]}
    pending=("${pending[@]:1}")
    while read -r dll; do
        [ -e "$dist/$dll" ] && continue
        for folder in "${dll_folders[@]}"; do
            if [ -f "$folder/$dll" ]; then
                cp "$folder/$dll" "$dist/$dll"
                pending+=("$dist/$dll")
                break
            fi
        done # a DLL found in none of them is the system's own
    done < <(x86_64-w64-mingw32-objdump -p "$file" | sed -n 's/^\s*DLL Name: //p')
done
# Our programs and MinGW's runtime without the symbols only a debugger reads (libstdc++ alone
# shrinks from 23 MB); Qt's DLLs stay as the toolchain has them.
x86_64-w64-mingw32-strip --strip-unneeded "$dist"/*.exe "$dist"/lib*.dll
mkdir -p "$dist/translations"
cp /usr/share/qt6/translations/qtbase_zh_CN.qm "$dist/translations/"
# The manual is the same on both systems: made by the Linux build, which pictures the windows.
manual=${RADIOPROG_MANUAL_DIR:-build/manual}
if [ ! -f "$manual/index.html" ]; then
    echo "Making the user manual with the Linux build (build/)"
    BUILD_TARGET=manual scripts/bootstrap.sh build >/dev/null
    manual=build/manual
fi
cp -r "$manual" "$dist/manual"

# The portable .zip, and the installer.
(cd "$build_dir/dist" && zip -qr "$name.zip" "$name")
lists=$build_dir/dist/lists
mkdir -p "$lists"
python3 - "$PWD/$dist" "$lists/install.nsh" "$lists/uninstall.nsh" <<'PY'
import os, sys
root, install, uninstall = sys.argv[1:]
files, folders = [], []
for folder, subfolders, names in os.walk(root):
    subfolders.sort()
    relative = os.path.relpath(folder, root)
    if relative != ".":
        folders.append(relative)
    files += [(relative, name) for name in sorted(names)]
def windows(relative, name=""):
    parts = [p for p in (relative, name) if p and p != "."]
    return "\\".join(p.replace("/", "\\") for p in parts)
with open(install, "w", encoding="utf-8") as out:
    current = None
    for relative, name in files:
        if relative != current:
            sub = windows(relative)
            out.write(f'SetOutPath "$INSTDIR{chr(92) + sub if sub else ""}"\n')
            current = relative
        out.write(f'File "{os.path.join(root, relative, name)}"\n')
    out.write('SetOutPath "$INSTDIR"\n')
with open(uninstall, "w", encoding="utf-8") as out:
    for relative, name in files:
        out.write(f'Delete "$INSTDIR\\{windows(relative, name)}"\n')
    for relative in sorted(folders, key=lambda f: -f.count(os.sep)):
        out.write(f'RMDir "$INSTDIR\\{windows(relative)}"\n')
PY
makensis -V2 -DVERSION="$version" -DSOURCE="$PWD/$dist" \
    -DOUTFILE="$PWD/$build_dir/dist/radioprog-$version-setup.exe" \
    -DINSTALL_LIST="$PWD/$lists/install.nsh" -DUNINSTALL_LIST="$PWD/$lists/uninstall.nsh" \
    resources/windows/radioprog.nsi
rm -rf "$lists"
echo "Made $build_dir/dist/$name/, $name.zip and radioprog-$version-setup.exe"
if ! shipped_damage=$(scripts/check-pe-files.py "$dist"/*.dll "$dist"/*/*.dll); then
    cat >&2 <<MESSAGE
ERROR: the folder, the .zip and the installer are made, but with damaged DLLs from the
toolchain ($qt_archive):
$(sed "s|^$PWD/||; s/^/  /" <<<"$shipped_damage")
A program that loads one of them crashes at start: do not ship them. Make the toolchain again
(build-qt-mingw.sh beside it) and point RADIOPROG_WIN_TOOLCHAINS at the folder that holds it.
MESSAGE
    exit 3
fi
