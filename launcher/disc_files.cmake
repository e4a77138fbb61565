# The disc's other folders and the files the launcher expects on it, as small stand-ins: they
# belong to the Windows builds of the game and do nothing here, but the launcher copies and
# starts them as it does on the real disc.
#   DAT2/MSVCRT40.DLL       the run-time library, packed by the Windows compression tool
#   DAT2/DIRECTX/           what the DirectX set-up stand-in installs into the system folder
#   DAT1/WING/              the seven WinG run-time files
#   DAT1/ZAVO.EXE, DAT2/SETUP.EXE, ZAINSCD.EXE
#                           the other build and the installers: one small program that says what
#                           it stands for
set(_standin_text ${CMAKE_CURRENT_BINARY_DIR}/disc_text)
set(_disc_copies)
function(_zavo_standin_file rel what)
  file(WRITE ${_standin_text}/${rel}
       "${rel}\r\n\r\nStand-in for ${what} of the Windows builds of the game.\r\n"
       "The disc launcher copies it into the system folder as the disc always did;\r\n"
       "nothing on this system loads it.\r\n")
  get_filename_component(_dir ${ZAVO_DISC_DIR}/${rel} DIRECTORY)
  set(_disc_copies ${_disc_copies}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${_dir}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${_standin_text}/${rel} ${ZAVO_DISC_DIR}/${rel}
      PARENT_SCOPE)
endfunction()

foreach(_name DDRAW.DLL DSOUND.DLL)
  _zavo_standin_file(DAT2/DIRECTX/${_name} "a DirectX run-time file")
endforeach()
foreach(_name WINGDING.FOT WINGDING.TFF WINGDE.DLL WING.DLL WINGDIB.DRV WINGPAL.WND WING32.DLL)
  _zavo_standin_file(DAT1/WING/${_name} "a WinG run-time file")
endforeach()

add_custom_target(zavosel_disc_files ALL
  ${_disc_copies}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_CURRENT_SOURCE_DIR}/disc/MSVCRT40.DLL ${ZAVO_DISC_DIR}/DAT2/MSVCRT40.DLL
  COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:zavosel_standin> ${ZAVO_DISC_DIR}/DAT1/ZAVO.EXE
  COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:zavosel_standin> ${ZAVO_DISC_DIR}/DAT2/SETUP.EXE
  COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:zavosel_standin> ${ZAVO_DISC_DIR}/ZAINSCD.EXE
  DEPENDS zavosel_standin ${CMAKE_CURRENT_SOURCE_DIR}/disc/MSVCRT40.DLL
  COMMENT "Laying the launcher's stand-in files on the disc"
  VERBATIM)
set_property(GLOBAL APPEND PROPERTY ZAVO_DISC_DEPENDS zavosel_disc_files)
