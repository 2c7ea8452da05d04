# The Windows build: the catalogue as Windows resources, the native backend, the game
# (marovane.exe, linked statically: it needs no DLL beyond the system's) and its zip.
enable_language(RC)

# Every file of the resource folder as a named resource of its type ("BASE.bmp" becomes name
# BASE, type BMP), in a generated script compiled with windres; the catalogue reads them back
# with FindResource.
function(windows_resources target dir)
  file(GLOB files CONFIGURE_DEPENDS ${dir}/*.bmp ${dir}/*.jpg ${dir}/*.wav)
  list(SORT files)
  set(rc_text "// Generated from the files of the resource folder; do not edit.\n")
  foreach(f ${files})
    get_filename_component(stem ${f} NAME_WE)
    get_filename_component(ext ${f} LAST_EXT)
    string(SUBSTRING "${ext}" 1 -1 type)
    string(TOUPPER "${type}" type)
    string(TOUPPER "${stem}" name)
    string(APPEND rc_text "${name} ${type} \"${f}\"\n")
  endforeach()
  set(rc "${CMAKE_CURRENT_BINARY_DIR}/${target}.rc")
  file(CONFIGURE OUTPUT ${rc} CONTENT "${rc_text}" @ONLY)
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${files}")
  add_library(${target} OBJECT ${rc} ${CMAKE_SOURCE_DIR}/shell/win32/win32_resources.cpp)
  target_link_libraries(${target} PUBLIC marovane_gfx)
endfunction()

windows_resources(marovane_resources ${CMAKE_SOURCE_DIR}/assets/res)

# The backend over the Win32 API.
add_library(marovane_win32 STATIC ${CMAKE_SOURCE_DIR}/shell/win32/win32_platform.cpp)
marovane_layer(marovane_win32 shell/win32)
marovane_no_sdl(marovane_win32)
target_link_libraries(marovane_win32 PUBLIC marovane_shell winmm comdlg32 shell32 ole32 gdi32 user32)

# The game's own resources: the icon (packed from the PNG pictures) and the manifest.
find_package(Python3 COMPONENTS Interpreter)
file(GLOB icon_pictures ${CMAKE_SOURCE_DIR}/assets/icon/*.png)
set(game_rc_text "// Generated; do not edit.\n")
set(game_rc_sources "")
if(icon_pictures AND Python3_FOUND)
  set(ico ${CMAKE_CURRENT_BINARY_DIR}/marovane.ico)
  add_custom_command(OUTPUT ${ico}
    COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/png_to_ico.py ${ico} ${icon_pictures}
    DEPENDS ${icon_pictures} ${CMAKE_SOURCE_DIR}/tools/png_to_ico.py VERBATIM)
  string(APPEND game_rc_text "MAINICON ICON \"${ico}\"\n")
  list(APPEND game_rc_sources ${ico})
else()
  message(WARNING "No icon: the pictures in assets/icon or python3 are missing")
endif()
string(APPEND game_rc_text "1 24 \"${CMAKE_SOURCE_DIR}/app/marovane.exe.manifest\"\n")
set(game_rc ${CMAKE_CURRENT_BINARY_DIR}/marovane_game.rc)
file(CONFIGURE OUTPUT ${game_rc} CONTENT "${game_rc_text}" @ONLY)
set_source_files_properties(${game_rc} PROPERTIES
  OBJECT_DEPENDS "${game_rc_sources};${CMAKE_SOURCE_DIR}/app/marovane.exe.manifest")

add_executable(marovane_win WIN32 ${CMAKE_SOURCE_DIR}/shell/win32/main_win32.cpp ${game_rc}
               ${game_rc_sources})
set_target_properties(marovane_win PROPERTIES OUTPUT_NAME marovane)
target_link_libraries(marovane_win PRIVATE marovane_game marovane_win32 marovane_resources)

# The music and the manual beside the executable, where the game looks for them, and the zip
# that carries them together in one folder with the licence.
set(game_dir ${CMAKE_BINARY_DIR}/Marovane)
math(EXPR bits "${CMAKE_SIZEOF_VOID_P} * 8")
set(zip ${CMAKE_BINARY_DIR}/marovane-win${bits}.zip)
set(beside "")
foreach(f Lunko.mid Manual.txt)
  if(EXISTS ${CMAKE_SOURCE_DIR}/assets/${f})
    list(APPEND beside ${CMAKE_SOURCE_DIR}/assets/${f})
  endif()
endforeach()
add_custom_command(OUTPUT ${zip}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${game_dir}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${game_dir}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:marovane_win> ${beside} ${game_dir}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/LICENSE ${game_dir}/LICENSE.txt
  COMMAND ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip Marovane
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  DEPENDS marovane_win ${beside} ${CMAKE_SOURCE_DIR}/LICENSE VERBATIM)
add_custom_target(marovane_zip ALL DEPENDS ${zip})
