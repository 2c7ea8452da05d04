#!/usr/bin/env python3
"""Every path of the source tree that the docs name exists: README.md, docs/ (its Markdown and
the manual page's source) and the picture sources' README. A path is any word that begins
with one of the tree's top-level folders (app/, tools/, ...) or names a top-level file; a
path that names a generated file (build folders, installed places) does not begin so and is
not looked at. A glob or a placeholder ends the path where it starts (`assets/res/*.bmp`
checks `assets/res/`).

    docs_paths.py SOURCE_DIR
"""
import os
import re
import sys

DOCS = ["README.md", "docs", "assets/art/README.md"]
SUFFIXES = (".md", ".in")


def doc_files(root):
    for d in DOCS:
        p = os.path.join(root, d)
        if os.path.isfile(p):
            yield p
        for base, _, files in os.walk(p):
            for f in sorted(files):
                if f.endswith(SUFFIXES):
                    yield os.path.join(base, f)


def top_level(root):
    folders, files = set(), set()
    for e in os.listdir(root):
        if e.startswith(".") or e.startswith("build"):
            continue
        (folders if os.path.isdir(os.path.join(root, e)) else files).add(e)
    return folders, files


def named_paths(text, folders, files):
    """(line, path) for every path of the tree that TEXT names."""
    heads = "|".join(re.escape(f) for f in sorted(folders))
    # A path starts at a word boundary that is not inside a longer path (build/tools/... is a
    # build output) and runs over the characters a file name here uses.
    folder_path = re.compile(r"(?<![\w./~$-])((?:%s)/[\w./+-]*)" % heads)
    file_word = re.compile(r"(?<![\w./~$-])(%s)(?![\w/-])" % "|".join(re.escape(f) for f in sorted(files)))
    for n, line in enumerate(text.splitlines(), 1):
        for m in folder_path.finditer(line):
            path = m.group(1).rstrip(".,:;")
            # the manual page's escapes: \- is a hyphen
            yield n, path
        for m in file_word.finditer(line.replace("\\-", "-")):
            yield n, m.group(1)


def missing_paths(root):
    folders, files = top_level(root)
    out = []
    for doc in doc_files(root):
        with open(doc, encoding="utf-8") as f:
            text = f.read().replace("\\-", "-")
        for n, path in named_paths(text, folders, files):
            if not os.path.exists(os.path.join(root, path)):
                out.append("%s:%d: %s" % (os.path.relpath(doc, root), n, path))
    return out


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip().splitlines()[-1].strip())
        return 2
    root = argv[1]
    missing = missing_paths(root)
    checked = sum(1 for doc in doc_files(root)
                  for _ in named_paths(open(doc, encoding="utf-8").read(), *top_level(root)))
    for m in missing:
        print("FAIL a path the docs name does not exist: " + m)
    if checked == 0:
        print("FAIL no path found in the docs: the pattern matched nothing")
        return 1
    if missing:
        return 1
    print("ok: %d paths named in the docs, all present" % checked)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
