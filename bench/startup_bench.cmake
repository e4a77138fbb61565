# The start-up benchmark and the first-frame probe both programs run under. Its yardstick,
# min_sdl, is built beside the SDL backend in platform/.
add_library(first_frame_probe MODULE first_frame_probe.c)
target_link_libraries(first_frame_probe PRIVATE ${CMAKE_DL_LIBS})
add_executable(startup_bench startup_bench.cpp)
add_dependencies(startup_bench min_sdl first_frame_probe)
target_compile_definitions(startup_bench PRIVATE
  ZAVO_PROBE_PATH="$<TARGET_FILE:first_frame_probe>"
  ZAVO_MIN_SDL_PATH="$<TARGET_FILE:min_sdl>"
  ZAVO_DISC_PATH="${ZAVO_DISC_DIR}")
