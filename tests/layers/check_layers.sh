#!/usr/bin/env bash
# Each layer compiles against its own include roots only: a header of a layer above it (or of
# a backend beside it) must not be found, neither directly nor by climbing out of a root
# through one of its folders, nor SDL's headers outside SDL's backend, while the layer's own
# headers are (what the build's objects did include is check_includes.py's). Also, the game
# executable holds no test double, while the test executable does (so the check can tell).
# Usage: check_layers.sh CXX BUILD_DIR GAME_EXE TEST_EXE
set -uo pipefail
CXX=$1 BUILD=$2 GAME=$3 TESTS=$4
L=$BUILD/layers
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0 checks=0

roots() {  # the include roots a layer's library is built with
  case $1 in
    gfx) echo "$L/marovane_gfx $L/no_sdl" ;;
    shell) echo "$L/marovane_gfx $L/marovane_shell $L/no_sdl" ;;
    game) echo "$L/marovane_gfx $L/marovane_shell $L/marovane_game $L/no_sdl" ;;
    testkit) echo "$L/marovane_gfx $L/marovane_shell $L/marovane_game $L/marovane_testkit $L/no_sdl" ;;
    sdl) echo "$L/marovane_gfx $L/marovane_shell $L/marovane_sdl $(pkg-config --cflags-only-I sdl2 | sed 's/-I//g')" ;;
  esac
}

# layer, header, whether it may be included there
while read -r layer header allowed; do
  [ -z "$layer" ] && continue
  flags=()
  for r in $(roots "$layer"); do flags+=("-I$r"); done
  printf '#include "%s"\n' "$header" >"$work/t.cpp"
  if "$CXX" -std=c++20 -fsyntax-only "${flags[@]}" "$work/t.cpp" 2>"$work/err"; then got=yes; else got=no; fi
  checks=$((checks + 1))
  if [ "$got" != "$allowed" ]; then
    echo "FAIL: $layer including $header: compiled=$got, expected $allowed"
    head -3 "$work/err"
    failures=$((failures + 1))
  fi
done <<'TABLE'
gfx gfx/raster.h yes
gfx shell/platform.h no
gfx app/lunko_u.h no
shell shell/platform.h yes
shell shell/replay_recorder.h yes
shell shell/damage.h yes
shell shell/web/web_platform.h no
shell app/game_state.h no
shell hud/records.h no
shell testkit/fake_platform.h no
game app/lunko_u.h yes
game hud/skin_layout.h yes
game testkit/fake_platform.h no
game testkit/headless.h no
game shell/sdl/sdl_platform.h no
game shell/web/web_platform.h no
testkit testkit/headless.h yes
testkit shell/sdl/sdl_platform.h no
testkit shell/web/web_platform.h no
gfx SDL2/SDL.h no
shell SDL2/SDL.h no
game SDL.h no
game SDL2/SDL.h no
game SDL2/SDL_mixer.h no
testkit SDL2/SDL_video.h no
sdl SDL.h yes
sdl shell/sdl/sdl_platform.h yes
game world/../testkit/fake_platform.h no
game app/../shell/web/web_platform.h no
game carry/../app/lunko_u.h yes
gfx gfx/../shell/platform.h no
testkit testkit/../shell/web/web_platform.h no
TABLE

doubles='FakePlatform|ReplayPlatform|HeadlessGame|DumpState'
checks=$((checks + 2))
nm -C "$GAME" >"$work/game.nm" && nm -C "$TESTS" >"$work/tests.nm" || { echo "FAIL: nm"; exit 1; }
if grep -Eq "$doubles" "$work/game.nm"; then
  echo "FAIL: the game executable contains test doubles:"; grep -E "$doubles" "$work/game.nm" | head -5
  failures=$((failures + 1))
fi
if ! grep -Eq "$doubles" "$work/tests.nm"; then
  echo "FAIL: no test double found in the test executable either: the symbol check sees nothing"
  failures=$((failures + 1))
fi
echo "$((checks - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
