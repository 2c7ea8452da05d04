#!/usr/bin/env bash
# Regenerates every picture resource, the icon and the contact sheets.
# Authoring tools: Debian's python3 with PIL, cairo and numpy; DejaVu fonts.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
/usr/bin/python3 "$here/make_art.py"
python3 "$here/../check_images.py" "$here/../res"
