# The shipped tune's loop, rendered at build time by tools/render_tune.sh (fluidsynth with the
# MIT-licensed Fluid (R3) soundfont, Ogg Vorbis at the game's 22050 Hz), and the tune's own bytes
# built into the game, which streams the loop only while "Lunko.mid" beside it is still this
# tune. Sets MAROVANE_SHIPPED_TUNE_SOURCE (the bytes, for marovane_sdl) and
# MAROVANE_RENDERED_TUNE_FILES (the loop and its licence, to go beside the game).
option(MAROVANE_RENDERED_TUNE
       "Stream the shipped tune from a loop rendered at build time (needs fluidsynth, fluid-soundfont-gm, vorbis-tools)"
       ON)
set(tune ${CMAKE_SOURCE_DIR}/assets/Lunko.mid)
set(MAROVANE_SHIPPED_TUNE_SOURCE ${CMAKE_BINARY_DIR}/shipped_tune.cpp)
set(MAROVANE_RENDERED_TUNE_FILES "")
set(tune_bytes "")
if(MAROVANE_RENDERED_TUNE AND EXISTS ${tune})
  find_program(FLUIDSYNTH_PROGRAM fluidsynth)
  find_program(OGGENC_PROGRAM oggenc)
  if(NOT FLUIDSYNTH_PROGRAM OR NOT OGGENC_PROGRAM OR
     NOT EXISTS /usr/share/sounds/sf2/FluidR3_GM.sf2)
    message(FATAL_ERROR "The tune's loop is rendered at build time: apt-get install fluidsynth "
                        "fluid-soundfont-gm vorbis-tools (or configure with -DMAROVANE_RENDERED_TUNE=OFF "
                        "to synthesise the tune at run time)")
  endif()
  file(READ ${tune} hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," tune_bytes "${hex}")
  string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n  "
         tune_bytes "${tune_bytes}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${tune})
  set(loop ${CMAKE_BINARY_DIR}/tune/Lunko.ogg)
  add_custom_command(OUTPUT ${loop} ${loop}.LICENSE.txt
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/tune
    COMMAND ${CMAKE_SOURCE_DIR}/tools/render_tune.sh ${tune} ${loop} 22050
    DEPENDS ${tune} ${CMAKE_SOURCE_DIR}/tools/render_tune.sh
    COMMENT "Rendering the tune's loop" VERBATIM)
  add_custom_target(marovane_rendered_tune ALL DEPENDS ${loop} ${loop}.LICENSE.txt)
  set(MAROVANE_RENDERED_TUNE_FILES ${loop} ${loop}.LICENSE.txt)
endif()
if(tune_bytes STREQUAL "")
  set(tune_decl "const std::span<const uint8_t> kShipped;")
else()
  set(tune_decl "const uint8_t kBytes[] = {\n  ${tune_bytes}};\nconst std::span<const uint8_t> kShipped(kBytes);")
endif()
file(CONFIGURE OUTPUT ${MAROVANE_SHIPPED_TUNE_SOURCE} CONTENT
"// Generated from assets/Lunko.mid; do not edit.
#include \"shell/sdl/sdl_platform.h\"
namespace marovane {
namespace {
${tune_decl}
}  // namespace
std::span<const uint8_t> SdlPlatform::ShippedTune() { return kShipped; }
}  // namespace marovane
")
