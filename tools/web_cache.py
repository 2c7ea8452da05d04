#!/usr/bin/python3
"""Fills in the page's service worker (sw.js in the built page's folder): the list of the
page's files and the build's name, made from their contents. Run again over a folder whose
files changed, it names the new build.

    web_cache.py FOLDER
"""
import hashlib
import json
import os
import re
import sys


def main():
    folder = sys.argv[1]
    worker = os.path.join(folder, "sw.js")
    files = sorted(f for f in os.listdir(folder)
                   if f != "sw.js" and os.path.isfile(os.path.join(folder, f)))
    digest = hashlib.sha256()
    for name in files:
        with open(os.path.join(folder, name), "rb") as f:
            data = f.read()
        digest.update(b"%s\0%d\0" % (name.encode(), len(data)))
        digest.update(data)
    with open(worker) as f:
        text = f.read()
    build = digest.hexdigest()[:16]
    text, n = re.subn(r"^const BUILD = .*;$", "const BUILD = %s;" % json.dumps(build), text,
                      flags=re.M)
    text, m = re.subn(r"^const FILES = .*;$", "const FILES = %s;" % json.dumps(files), text,
                      flags=re.M)
    if (n, m) != (1, 1):
        sys.exit("%s: no line 'const BUILD = ...;' and 'const FILES = ...;' to fill in" % worker)
    with open(worker, "w") as f:
        f.write(text)
    print("sw.js: build %s, %d files" % (build, len(files)))


if __name__ == "__main__":
    main()
