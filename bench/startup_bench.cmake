# The start-up benchmark, its minimal SDL yardstick and the first-frame probe both run under.
pkg_check_modules(ZAVO_BENCH_SDL2 REQUIRED IMPORTED_TARGET sdl2)
add_executable(min_sdl min_sdl.cpp)
target_link_libraries(min_sdl PRIVATE PkgConfig::ZAVO_BENCH_SDL2)
add_library(first_frame_probe MODULE first_frame_probe.c)
target_link_libraries(first_frame_probe PRIVATE ${CMAKE_DL_LIBS})
add_executable(startup_bench startup_bench.cpp)
add_dependencies(startup_bench min_sdl first_frame_probe)
target_compile_definitions(startup_bench PRIVATE
  ZAVO_PROBE_PATH="$<TARGET_FILE:first_frame_probe>"
  ZAVO_MIN_SDL_PATH="$<TARGET_FILE:min_sdl>"
  ZAVO_DISC_PATH="${ZAVO_DISC_DIR}")
