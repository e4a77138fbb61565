# The disc image folder: launcher at the root, the game and what it opens by bare name in DAT2.
# Each part is copied after it is built; the target "disc" collects them.
add_custom_target(disc ALL)
set(_disc_cmds
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ZAVO_DISC_DIR}/DAT1
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ZAVO_DISC_DIR}/DAT2/DIRECTX)
add_dependencies(disc zavoplatform zavomidi zavo95 zavosel)
foreach(t zavoplatform zavomidi)
  list(APPEND _disc_cmds COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${t}> ${ZAVO_DISC_DIR}/DAT2/)
endforeach()
list(APPEND _disc_cmds COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:zavo95> ${ZAVO_DISC_DIR}/DAT2/ZAVO95.EXE)
list(APPEND _disc_cmds COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:zavosel> ${ZAVO_DISC_DIR}/)
# Songs and loose sounds are made by the content targets, which add themselves to this list.
get_property(_disc_files GLOBAL PROPERTY ZAVO_DISC_DAT2_FILES)
get_property(_disc_deps GLOBAL PROPERTY ZAVO_DISC_DEPENDS)
foreach(d ${_disc_deps})
  add_dependencies(disc ${d})
endforeach()
foreach(f ${_disc_files})
  list(APPEND _disc_cmds COMMAND ${CMAKE_COMMAND} -E copy_if_different ${f} ${ZAVO_DISC_DIR}/DAT2/)
endforeach()
add_custom_command(TARGET disc POST_BUILD ${_disc_cmds} VERBATIM)
