#!/usr/bin/python3
"""What every object of a layer's library did include, as the build recorded it (ninja's
dependency log): each header of the source tree must be of that layer or of a layer below it,
however it was reached (a path relative to the including file, "../testkit/fake_platform.h",
finds no include root and is seen here), and SDL's headers belong to its backend alone.

    check_includes.py BUILD_DIR SOURCE_DIR [NINJA]

Exits 77 (skipped) when the build is not a Ninja one.
"""
import os
import subprocess
import sys

# A layer's library and the source folders it may include from: its own and those below it.
SHELL = ["gfx", "shell"]
GAME = SHELL + ["app", "world", "carry", "hud"]
ALLOWED = {
    "marovane_gfx": ["gfx"],
    "marovane_shell": SHELL,
    "marovane_game": GAME,
    "marovane_testkit": GAME + ["testkit"],
    "marovane_sim_lib": GAME + ["testkit", "tools/sim"],
    "marovane_sdl": SHELL + ["shell/sdl"],
}
# Folders of shell/ that are backends, not the platform interface the layers above may see.
BACKENDS = ["shell/sdl", "shell/web", "shell/win32"]
# The headers of the host's files on Windows live in shell/win32 with the shell layer.
SHELL_WIN32 = ["shell/win32/wide.h"]
SDL_LIBRARIES = {"marovane_sdl"}


def inside(path, folder):
    return path == folder or path.startswith(folder + "/")


def allowed(library, rel):
    """Whether `library` may include the source file `rel` (relative to the source tree)."""
    folders = ALLOWED[library]
    if not any(inside(rel, f) for f in folders):
        return False
    for backend in BACKENDS:
        if inside(rel, backend) and backend not in folders and rel not in SHELL_WIN32:
            return False
    return True


def deps(build, ninja):
    """{object: [dependency, ...]} from ninja's log."""
    out = subprocess.run([ninja, "-C", build, "-t", "deps"], check=True, capture_output=True,
                         text=True).stdout
    result, current = {}, None
    for line in out.splitlines():
        if line and not line[0].isspace():
            current = line.split(":", 1)[0]
            result[current] = []
        elif line.strip() and current is not None:
            result[current].append(line.strip())
    return result


def check(build, source, ninja="ninja"):
    source = os.path.realpath(source)
    problems, objects = [], 0
    for obj, files in sorted(deps(build, ninja).items()):
        parts = obj.split("/")
        if len(parts) < 2 or parts[0] != "CMakeFiles" or not parts[1].endswith(".dir"):
            continue
        library = parts[1][:-len(".dir")]
        if library not in ALLOWED:
            continue
        objects += 1
        for f in files[1:]:  # the first is the object's own source file
            real = os.path.realpath(f if os.path.isabs(f) else os.path.join(build, f))
            if "/SDL2/" in real and library not in SDL_LIBRARIES:
                problems.append("%s (%s) includes SDL's %s" % (obj, library, f))
            elif real.startswith(source + "/") and not real.startswith(os.path.realpath(build) + "/"):
                rel = os.path.relpath(real, source)
                if not allowed(library, rel):
                    problems.append("%s (%s) includes %s" % (obj, library, rel))
    return problems, objects


def main():
    build, source = sys.argv[1], sys.argv[2]
    if not os.path.exists(os.path.join(build, ".ninja_deps")):
        print("SKIP: not a Ninja build")
        return 77
    problems, objects = check(build, source, sys.argv[3] if len(sys.argv) > 3 else "ninja")
    for p in problems:
        print("FAIL " + p)
    if objects == 0:
        print("FAIL no object of a layer's library found in the dependency log")
        return 1
    print("%d objects of the layers' libraries checked, %d includes out of their layers"
          % (objects, len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
