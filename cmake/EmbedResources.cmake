# Builds every file of a folder into a library as read-only data, with a table of types and
# names: "BASE.bmp" becomes type "BMP", name "BASE".
function(embed_resources target dir)
  file(GLOB files CONFIGURE_DEPENDS ${dir}/*.bmp ${dir}/*.jpg ${dir}/*.wav)
  list(SORT files)
  set(asm "${CMAKE_CURRENT_BINARY_DIR}/${target}.S")
  set(table "${CMAKE_CURRENT_BINARY_DIR}/${target}_table.cpp")
  set(asm_text "")
  if(NOT EMSCRIPTEN)
    set(asm_text "\t.section .rodata\n")
  endif()
  set(decls "")
  set(rows "")
  set(i 0)
  foreach(f ${files})
    get_filename_component(stem ${f} NAME_WE)
    if(EMSCRIPTEN)
      # The wasm object format wants a section per symbol and each symbol's size stated.
      file(SIZE ${f} size)
      set(sym mv_res_${i})
      string(APPEND asm_text "\t.section .rodata.${sym},\"\",@\n\t.globl ${sym}\n\t.hidden ${sym}\n"
             "\t.p2align 4\n${sym}:\n\t.incbin \"${f}\"\n\t.size ${sym}, ${size}\n")
      string(APPEND decls "extern const unsigned char ${sym}[];\n")
      get_filename_component(ext ${f} LAST_EXT)
      string(SUBSTRING "${ext}" 1 -1 type)
      string(TOUPPER "${type}" type)
      string(TOUPPER "${stem}" name)
      string(APPEND rows "    {\"${type}\", \"${name}\", ${sym}, ${size}},\n")
      math(EXPR i "${i} + 1")
      continue()
    endif()
    get_filename_component(ext ${f} LAST_EXT)
    string(SUBSTRING "${ext}" 1 -1 type)
    string(TOUPPER "${type}" type)
    string(TOUPPER "${stem}" name)
    string(APPEND asm_text "\t.balign 16\n\t.global mv_res_${i}\n\t.hidden mv_res_${i}\n"
           "mv_res_${i}:\n\t.incbin \"${f}\"\n\t.global mv_res_${i}_end\n\t.hidden mv_res_${i}_end\n"
           "mv_res_${i}_end:\n")
    string(APPEND decls "extern const unsigned char mv_res_${i}[], mv_res_${i}_end[];\n")
    string(APPEND rows "    {\"${type}\", \"${name}\", mv_res_${i}, static_cast<size_t>(mv_res_${i}_end - mv_res_${i})},\n")
    math(EXPR i "${i} + 1")
  endforeach()
  if(EMSCRIPTEN)
    # The sizes are written into the table: a changed file configures again.
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${files})
  else()
    string(APPEND asm_text "\t.section .note.GNU-stack,\"\",@progbits\n")
  endif()
  if(rows STREQUAL "")
    set(rows "    {\"\", \"\", nullptr, 0},\n")
  endif()
  file(CONFIGURE OUTPUT ${asm} CONTENT "${asm_text}")
  file(CONFIGURE OUTPUT ${table} CONTENT
"// Generated from the files of the resource folder; do not edit.
#include <iterator>
#include \"gfx/resources.h\"
extern \"C\" {
${decls}}
namespace marovane {
namespace {
const ResourceEntry kTable[] = {
${rows}};
}  // namespace
const ResourceStore& EmbeddedResources() {
  static const ResourceStore store({std::begin(kTable), std::end(kTable)});
  return store;
}
}  // namespace marovane
")
  set_source_files_properties(${asm} PROPERTIES OBJECT_DEPENDS "${files}")
  add_library(${target} STATIC ${asm} ${table})
endfunction()
