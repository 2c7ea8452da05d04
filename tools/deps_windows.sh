#!/usr/bin/env bash
# Installs what the Windows build and its Wine tests need, all from Debian's own packages:
# the mingw-w64 cross compilers, Wine (32- and 64-bit), Xvfb and the X tools, and, cross-built
# from Debian's source packages, libjpeg-turbo and GoogleTest for each Windows target.
# Only what is missing is installed or built. Usage: tools/deps_windows.sh [i686] [x86_64]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
arches=("$@")
((${#arches[@]})) || arches=(i686)
prefix_root=${MAROVANE_MINGW_PREFIX:-/opt/marovane-mingw}

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

# Wine's 32-bit half needs the i386 architecture.
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386
  need_update=1
fi

want=(cmake ninja-build nasm dpkg-dev zip unzip libgtest-dev python3 libz-mingw-w64-dev
      build-essential libjpeg62-turbo-dev libx11-dev libxext-dev
      wine wine32:i386 wine64 libasound2:i386 libasound2
      xvfb xauth xdotool x11-utils x11-apps imagemagick)
for a in "${arches[@]}"; do
  case "$a" in
    i686) want+=(g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix binutils-mingw-w64-i686) ;;
    x86_64) want+=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix
                   binutils-mingw-w64-x86-64) ;;
    *) echo "unknown target $a (i686 or x86_64)" >&2; exit 2 ;;
  esac
done
missing=()
for p in "${want[@]}"; do installed "$p" || missing+=("$p"); done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  apt-get update -qq
  need_update=0
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# libjpeg-turbo's source comes from Debian's own source package, fetched from the archive the
# machine already uses: the first "deb" entry of its apt sources (one-line or deb822) for the
# release it runs, with its URI, suite and keyring, becomes a "deb-src" entry.
debian_archive() {  # prints "URI SUITE SIGNED-BY" of that entry
  local codename
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
  { if [ -f /etc/apt/sources.list ]; then cat /etc/apt/sources.list; fi
    for f in /etc/apt/sources.list.d/*.list; do if [ -f "$f" ]; then cat "$f"; fi; done
  } | awk -v want="$codename" '
    # One-line format: deb [options] URI SUITE COMPONENT...
    $1 == "deb" {
      i = 2; key = ""
      if ($2 ~ /^\[/) {
        for (; i <= NF; i++) {
          if ($i ~ /^\[?signed-by=/) { key = $i; sub(/^\[?signed-by=/, "", key); sub(/\]$/, "", key) }
          if ($i ~ /\]$/) { i++; break }
        }
      }
      uri = $i; suite = $(i + 1); main = 0
      for (j = i + 2; j <= NF; j++) if ($j == "main") main = 1
      if (main && (want == "" ? suite !~ /[-\/]/ : suite == want)) { print uri, suite, key; exit }
    }'
  for f in /etc/apt/sources.list.d/*.sources; do if [ -f "$f" ]; then cat "$f"; echo; fi; done |
  awk -v want="$codename" '
    # deb822 stanzas, separated by blank lines.
    function stanza() {
      if (types ~ /(^| )deb( |$)/ && enabled != "no" && comps ~ /(^| )main( |$)/) {
        n = split(suites, s, " ")
        for (k = 1; k <= n; k++)
          if (want == "" ? s[k] !~ /[-\/]/ : s[k] == want) {
            split(uris, u, " "); print u[1], s[k], key; found = 1; exit
          }
      }
      types = uris = suites = comps = key = enabled = ""
    }
    /^[ \t]*$/ { stanza(); next }
    /^#/ { next }
    { field = tolower($1); $1 = ""; sub(/^ +/, "") }
    field == "types:" { types = $0 } field == "uris:" { uris = $0 }
    field == "suites:" { suites = $0 } field == "components:" { comps = $0 }
    field == "signed-by:" { key = $0 } field == "enabled:" { enabled = tolower($0) }
    END { if (!found) stanza() }'
}
src_list=/etc/apt/sources.list.d/marovane-deb-src.sources
if [ ! -f "$src_list" ]; then
  read -r uri suite key < <(debian_archive | head -n1) || true
  [[ ${key:-} == /* ]] || key=  # a keyring file; an inline key stays with the trusted ones
  if [ -z "${uri:-}" ] || [ -z "${suite:-}" ]; then
    echo "No Debian archive with the main component for this release in the apt sources;" \
         "cannot fetch libjpeg-turbo's source" >&2
    exit 1
  fi
  echo "Adding a deb-src entry for $uri $suite ($src_list)"
  {
    echo "Types: deb-src"
    echo "URIs: $uri"
    echo "Suites: $suite"
    echo "Components: main"
    [ -n "${key:-}" ] && echo "Signed-By: $key"
  } >"$src_list"
  need_update=1
fi

work=${MAROVANE_MINGW_WORK:-/var/cache/marovane-mingw}
mkdir -p "$work"
jpeg_src() {
  local dir
  dir=$(find "$work" -maxdepth 1 -type d -name 'libjpeg-turbo-*' | head -n1)
  if [ -z "$dir" ]; then
    if [ "${need_update:-0}" = 1 ]; then apt-get update -qq; need_update=0; fi
    (cd "$work" && apt-get source -qq libjpeg-turbo >/dev/null)
    dir=$(find "$work" -maxdepth 1 -type d -name 'libjpeg-turbo-*' | head -n1)
  fi
  echo "$dir"
}

for a in "${arches[@]}"; do
  prefix="$prefix_root/$a-w64-mingw32"
  toolchain="$root/cmake/mingw-$a.cmake"
  if [ ! -f "$prefix/lib/libjpeg.a" ]; then
    src=$(jpeg_src)
    echo "Cross-building libjpeg-turbo ($a) from $src"
    rm -rf "$work/jpeg-$a"
    cmake -S "$src" -B "$work/jpeg-$a" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
          -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
          -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF \
          -DREQUIRE_SIMD=ON >/dev/null
    ninja -C "$work/jpeg-$a" install >/dev/null
  fi
  if [ ! -f "$prefix/lib/libgtest.a" ]; then
    echo "Cross-building GoogleTest ($a) from /usr/src/googletest"
    rm -rf "$work/gtest-$a"
    cmake -S /usr/src/googletest -B "$work/gtest-$a" -G Ninja \
          -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
          -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_GMOCK=OFF \
          >/dev/null
    ninja -C "$work/gtest-$a" install >/dev/null
  fi
done
echo "Windows build dependencies ready under $prefix_root"
