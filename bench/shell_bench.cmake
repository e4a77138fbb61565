# The game shell's cost on the title and the main menu, and the program's CPU use at 60 Hz.
add_executable(shell_bench ${CMAKE_CURRENT_SOURCE_DIR}/shell_bench.cpp)
target_link_libraries(shell_bench PRIVATE zavoscenes zavoshell)
target_compile_definitions(shell_bench PRIVATE ZAVO_DISC_DAT2="${ZAVO_DISC_DIR}/DAT2")
# The same pictures and sounds as the program.
get_property(_bench_scripts GLOBAL PROPERTY ZAVO_RESOURCE_SCRIPTS)
get_property(_bench_deps GLOBAL PROPERTY ZAVO_RESOURCE_TARGETS)
foreach(s ${_bench_scripts})
  zavo_add_resources(shell_bench ${s})
endforeach()
foreach(d ${_bench_deps})
  add_dependencies(shell_bench ${d})
endforeach()
