# The computer player's planning time per decision.
add_executable(com_bench ${CMAKE_CURRENT_SOURCE_DIR}/com_bench.cpp)
target_link_libraries(com_bench PRIVATE zavocom zavoengine)
