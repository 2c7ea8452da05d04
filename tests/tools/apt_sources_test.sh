#!/usr/bin/env bash
# The deb-src entries tools/lib/apt.sh derives from a machine's apt sources, for source
# layouts Debian 12 machines have: deb822 only (the container images), one-line only, both,
# disabled stanzas, inline keys, several suites in one stanza, and none for the release.
set -euo pipefail
source "$(dirname "$0")/../../tools/lib/apt.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# check NAME EXPECTED: builds a root from the files given on stdin ("== PATH" starts one), runs
# the derivation on it and compares its lines with EXPECTED ("FAIL": it must refuse, saying so).
check() {
  local name=$1 want=$2 root=$work/$1 got status=0 path=
  mkdir -p "$root/etc/apt/sources.list.d"
  echo 'VERSION_CODENAME=bookworm' >"$root/etc/os-release"
  while IFS= read -r line; do
    if [[ $line == "== "* ]]; then path=$root/${line#== }; : >"$path"; else echo "$line" >>"$path"; fi
  done
  apt_deb_src_list "$root/out.list" "$root" 2>"$root/err" || status=$?
  if [ "$want" = FAIL ]; then
    if [ "$status" = 0 ] || ! grep -q "no deb entry for bookworm" "$root/err"; then
      echo "FAIL $name: status $status, $(cat "$root/err")"; failed=1; return
    fi
  else
    got=$(cat "$root/out.list" 2>/dev/null || true)
    if [ "$status" != 0 ] || [ "$got" != "$want" ]; then
      printf 'FAIL %s (status %s, %s):\n  got: %s\n want: %s\n' "$name" "$status" "$(cat "$root/err")" "$got" "$want"
      failed=1; return
    fi
  fi
  echo "ok   $name"
}

key=/usr/share/keyrings/debian-archive-keyring.gpg
check deb822-only "deb-src [signed-by=$key] http://deb.debian.org/debian bookworm main" <<EOF
== etc/apt/sources.list.d/debian.sources
Types: deb
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: $key

Types: deb
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: $key
EOF
check one-line-only "deb-src [arch=amd64 signed-by=$key] http://ftp.de.debian.org/debian bookworm main contrib" <<EOF
== etc/apt/sources.list
# the archive
deb [arch=amd64 signed-by=$key] http://ftp.de.debian.org/debian bookworm main contrib
deb http://security.debian.org/debian-security bookworm-security main
deb-src http://ftp.de.debian.org/debian bookworm-updates main
EOF
check disabled-stanza-and-a-list "deb-src http://mirror.example/debian bookworm main" <<EOF
== etc/apt/sources.list.d/debian.sources
Types: deb
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Enabled: no
== etc/apt/sources.list.d/mirror.list
deb http://mirror.example/debian bookworm main
EOF
check inline-key-and-other-archives "deb-src http://deb.debian.org/debian bookworm main non-free-firmware" <<EOF
== etc/apt/sources.list.d/vendor.sources
Types: deb
URIs: https://vendor.example/apt
Suites: stable
Components: main
== etc/apt/sources.list.d/debian.sources
Types: deb deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main non-free-firmware
Signed-By:
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 .
 mQINBGPL0BUBEADmW5NdOOHwPIJlgPu6JDcKw/NZJPR8lsD3K87ZM18gzyQZJD+w
 -----END PGP PUBLIC KEY BLOCK-----
EOF
check nothing-for-the-release FAIL <<EOF
== etc/apt/sources.list.d/debian.sources
Types: deb
URIs: http://deb.debian.org/debian
Suites: bullseye
Components: main
== etc/apt/sources.list
deb http://deb.debian.org/debian bookworm contrib
EOF
check no-sources-at-all FAIL </dev/null
exit "$failed"
