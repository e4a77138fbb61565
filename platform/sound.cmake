# The music synthesiser of the mixer.
pkg_check_modules(FLUIDSYNTH REQUIRED IMPORTED_TARGET fluidsynth)
target_link_libraries(zavoplatform PRIVATE PkgConfig::FLUIDSYNTH)
