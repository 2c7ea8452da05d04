# Each layer's library sees only its own headers and those of the layers it links: every layer
# gets an include root of its own in the build tree, real folders holding a link to each of its
# headers. An include of a header from a layer above is then a compile error, and so is a path
# that climbs out of the root through one of its folders ("world/../testkit/fake_platform.h"):
# the root's folders are its own, not the source tree's.
function(marovane_layer target)
  set(root ${CMAKE_BINARY_DIR}/layers/${target})
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root})
  foreach(item ${ARGN})
    if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/${item})
      file(GLOB_RECURSE headers RELATIVE ${CMAKE_SOURCE_DIR} CONFIGURE_DEPENDS
           ${CMAKE_SOURCE_DIR}/${item}/*.h)
    else()
      set(headers ${item})
    endif()
    foreach(header ${headers})
      get_filename_component(parent ${root}/${header} DIRECTORY)
      file(MAKE_DIRECTORY ${parent})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${header} ${root}/${header} SYMBOLIC COPY_ON_ERROR)
    endforeach()
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()

# SDL belongs to its backend (shell/sdl/) and the desktop's entry. A layer that is not SDL's
# compiles with a stand-in for each of SDL's headers ahead of the system's, each one an #error,
# so that including SDL there does not compile, with or without the SDL2/ folder.
find_path(MAROVANE_SDL_HEADERS SDL.h PATH_SUFFIXES SDL2)
set(marovane_no_sdl ${CMAKE_BINARY_DIR}/layers/no_sdl)
if(MAROVANE_SDL_HEADERS AND NOT EXISTS ${marovane_no_sdl}/SDL.h)
  file(GLOB sdl_headers RELATIVE ${MAROVANE_SDL_HEADERS} ${MAROVANE_SDL_HEADERS}/*.h)
  foreach(h ${sdl_headers})
    foreach(name ${h} SDL2/${h})
      file(WRITE ${marovane_no_sdl}/${name}
           "#error \"SDL is for shell/sdl/ only: this layer reaches the platform through shell/platform.h\"\n")
    endforeach()
  endforeach()
endif()
function(marovane_no_sdl target)
  if(MAROVANE_SDL_HEADERS)
    target_include_directories(${target} PRIVATE ${marovane_no_sdl})
  endif()
endfunction()
