# Debian packages for the tools scripts: installing what is missing, and fetching a source
# package through a private apt configuration. Source it; it sets no shell options.

# Whether Debian package PKG is installed.
apt_installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

# Installs those of the packages PKG... that are missing, with one apt-get run. It waits for
# another apt or dpkg run to end instead of failing on its lock.
apt_install() {  # apt_install PKG...
  local missing=() p
  for p in "$@"; do apt_installed "$p" || missing+=("$p"); done
  ((${#missing[@]})) || return 0
  if [ "$(id -u)" != 0 ]; then
    echo "Missing Debian packages: ${missing[*]} (as root: apt-get install ${missing[*]})" >&2
    return 1
  fi
  echo "Installing: ${missing[*]}"
  apt-get -o DPkg::Lock::Timeout=900 update -qq
  DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y -qq \
    --no-install-recommends "${missing[@]}"
}

# Writes to FILE deb-src lines for the release this machine runs, derived from its own deb
# entries (one-line sources.list files and deb822 .sources files alike): the same archives,
# suites, components and keyrings. The system's apt configuration is only read. ROOT (default
# /) is where etc/os-release and etc/apt are looked for.
apt_deb_src_list() {  # apt_deb_src_list FILE [ROOT]
  /usr/bin/python3 - "$1" "${2:-/}" <<'EOF'
import glob, os, re, sys
root = sys.argv[2]
etc = lambda *p: os.path.join(root, "etc", *p)
codename = ""
for line in open(etc("os-release")):
    if line.startswith("VERSION_CODENAME="):
        codename = line.split("=", 1)[1].strip().strip('"')
entries = []  # (options, uri, suite, components)
def add(opts, uris, suites, comps):
    for u in uris:
        for s in suites:
            entries.append((opts, u, s, comps))
for path in [etc("apt", "sources.list")] + sorted(glob.glob(etc("apt", "sources.list.d", "*.list"))):
    try:
        text = open(path).read()
    except OSError:
        continue
    for line in text.splitlines():
        line = line.split("#", 1)[0].strip()
        m = re.match(r"deb\s+(\[[^\]]*\]\s+)?(\S+)\s+(\S+)\s*(.*)$", line)
        if m:
            add((m.group(1) or "").strip(), [m.group(2)], [m.group(3)], m.group(4).split())
for path in sorted(glob.glob(etc("apt", "sources.list.d", "*.sources"))):
    for stanza in re.split(r"\n\s*\n", open(path).read()):
        fields, key = {}, None
        for line in stanza.splitlines():
            if line.startswith("#"):
                continue
            if line[:1] in " \t" and key:
                fields[key] += " " + line.strip()
            elif ":" in line:
                key, value = line.split(":", 1)
                key = key.strip().lower()
                fields[key] = value.strip()
        if "deb" not in fields.get("types", "").split():
            continue
        if fields.get("enabled", "yes").lower() == "no":
            continue
        signed = fields.get("signed-by", "")
        # An inline key cannot go on a one-line entry: apt's trusted keys answer for it.
        opts = f"[signed-by={signed}]" if signed.startswith("/") else ""
        add(opts, fields.get("uris", "").split(), fields.get("suites", "").split(),
            fields.get("components", "").split())
# The release's own suite holds the sources; its updates and security suites are not needed.
mine = [e for e in entries if e[2] == codename and "main" in e[3]]
if not mine:
    sys.exit(f"no deb entry for {codename or 'this release'} with the main component in "
             "/etc/apt/sources.list or /etc/apt/sources.list.d: cannot fetch Debian's sources")
with open(sys.argv[1], "w") as f:
    for opts, uri, suite, comps in mine:
        f.write(" ".join(x for x in ["deb-src", opts, uri, suite] + comps if x) + "\n")
EOF
}

# Fetches and unpacks Debian source package PKG into DIR (once: a folder matching PATTERN
# there is taken as done) and prints the unpacked folder. Its apt state lives in DIR/apt.
apt_source() {  # apt_source PKG PATTERN DIR
  local pkg=$1 pattern=$2 dir=$3 src apt=$3/apt
  apt_install python3 dpkg-dev >&2 || return 1
  src=$(find "$dir" -maxdepth 1 -type d -name "$pattern" -print -quit 2>/dev/null)
  if [ -z "$src" ]; then
    mkdir -p "$apt/lists/partial" "$apt/parts.d" "$apt/archives/partial"
    apt_deb_src_list "$apt/sources.list" || return 1
    local opts=(-o Dir::Etc::SourceList="$apt/sources.list" -o Dir::Etc::SourceParts="$apt/parts.d"
                -o Dir::State::Lists="$apt/lists" -o Dir::Cache::Archives="$apt/archives"
                -o DPkg::Lock::Timeout=900)
    echo "Fetching $pkg's source ($(head -n1 "$apt/sources.list"))" >&2
    if [ ! -f "$apt/updated" ]; then
      apt-get "${opts[@]}" update -qq >&2 && touch "$apt/updated" || return 1
    fi
    (cd "$dir" && apt-get "${opts[@]}" source -qq "$pkg" >/dev/null 2>"$apt/source-$pkg.log") ||
      { cat "$apt/source-$pkg.log" >&2; return 1; }
    src=$(find "$dir" -maxdepth 1 -type d -name "$pattern" -print -quit)
  fi
  [ -n "$src" ] || { echo "$pkg's source could not be fetched into $dir" >&2; return 1; }
  echo "$src"
}
