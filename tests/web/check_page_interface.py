#!/usr/bin/python3
"""The page and the game agree on what crosses between them: every host function the web
platform declares (shell/web/host_imports.h) is in host_library.js, which calls exactly the
host methods of shell/web/page_interface.h; the page's scripts and the web platform's stand-in
host implement those methods, and the page sends only the events and mouse actions declared
there. The page also checks its host object at start-up, from the module's own tables.

    check_page_interface.py SOURCE_DIR
"""
import os
import re
import sys


def read(root, path):
    with open(os.path.join(root, path), encoding="utf-8") as f:
        return f.read()


def table_names(header, table):
    """The quoted names of a table of page_interface.h: its entries' first strings."""
    body = re.search(r"%s\[\] = \{(.*?)\n\};" % table, header, re.S)
    assert body, "no table %s in page_interface.h" % table
    return re.findall(r'\{?"(\w+)"', body.group(1))


def check(root):
    problems = []
    interface = read(root, "shell/web/page_interface.h")
    imports = set(re.findall(r"\b(mv_host_\w+)\(", read(root, "shell/web/host_imports.h")))
    library = read(root, "shell/web/host_library.js")
    # An entry's __deps (what it needs of the runtime) is no function of its own.
    defined = {n for n in re.findall(r"^\s*(mv_host_\w+)\s*:", library, re.M) if not n.endswith("__deps")}
    called = set(re.findall(r"Module\['host'\]\.(\w+)\(", library))
    methods = set(table_names(interface, "kHostMethods"))

    def differ(what, a, b, a_name, b_name):
        if a - b:
            problems.append("%s: in %s only: %s" % (what, a_name, ", ".join(sorted(a - b))))
        if b - a:
            problems.append("%s: in %s only: %s" % (what, b_name, ", ".join(sorted(b - a))))

    differ("host functions", imports, defined, "host_imports.h", "host_library.js")
    differ("host methods", called, methods, "host_library.js", "page_interface.h")
    fake = set(re.findall(r"^  (\w+)\(", read(root, "tests/web/fake_host.js"), re.M))
    if methods - fake:
        problems.append("fake_host.js lacks: " + ", ".join(sorted(methods - fake)))

    page = read(root, "web/page.js")
    host = re.search(r"const host = \{(.*?)\n  \};", page, re.S)
    assert host, "no host object in web/page.js"
    given = set(re.findall(r"^    (\w+)(?:\(|:|,)", host.group(1), re.M))
    if methods - given:
        problems.append("web/page.js's host object lacks: " + ", ".join(sorted(methods - given)))

    scripts = "".join(read(root, os.path.join("web", f)) for f in sorted(os.listdir(os.path.join(root, "web")))
                      if f.endswith(".js"))
    for what, pattern, table in (
            ("page events", r"\b(?:send|signal)\('(\w+)'\)", "kSignals"),
            ("mouse actions", r"\bmouse\('(\w+)'\)", "kMouseActions")):
        used = set(re.findall(pattern, scripts))
        declared = set(table_names(interface, table))
        if not used:
            problems.append("the page's scripts send no %s: the pattern is stale" % what)
        if used - declared:
            problems.append("%s not declared in page_interface.h: %s" % (what, ", ".join(sorted(used - declared))))
    return problems


def main():
    problems = check(sys.argv[1])
    for p in problems:
        print("FAIL " + p)
    if not problems:
        print("PASS the page, host_library.js, the stand-in host and page_interface.h agree")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
