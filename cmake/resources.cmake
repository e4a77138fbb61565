# zavo_add_resources(<target> <script> [DEPENDS files...])
# Compiles a resource script (lines of "TYPE NAME FILE") into an assembler file that embeds
# each listed file, and links it into <target>. Paths in the script may use ${GEN} for the
# generated-content folder and ${SRC} for the source tree.
function(zavo_add_resources target script)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  get_filename_component(stem ${script} NAME_WE)
  set(out_asm ${CMAKE_CURRENT_BINARY_DIR}/${stem}_res.S)
  set(out_cpp ${CMAKE_CURRENT_BINARY_DIR}/${stem}_res.cpp)
  set(out_dep ${CMAKE_CURRENT_BINARY_DIR}/${stem}_res.d)
  add_custom_command(
    OUTPUT ${out_asm} ${out_cpp}
    COMMAND rescomp --script ${script} --gen ${ZAVO_GEN_DIR} --src ${CMAKE_SOURCE_DIR}
            --asm ${out_asm} --cpp ${out_cpp} --depfile ${out_dep} --symbol ${stem}
    DEPENDS rescomp ${script} ${ARG_DEPENDS}
    DEPFILE ${out_dep}
    COMMENT "Compiling resources ${stem}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out_asm} ${out_cpp})
endfunction()
