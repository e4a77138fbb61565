add_executable(display_bench ${CMAKE_CURRENT_SOURCE_DIR}/display_bench.cpp)
target_link_libraries(display_bench PRIVATE zavoplatform)
