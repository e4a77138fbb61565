# MIDI timing through the music library: midi_bench [song.mid] (default: the 60-second test song)
add_executable(midi_bench ${CMAKE_CURRENT_SOURCE_DIR}/midi_bench.cpp)
target_link_libraries(midi_bench PRIVATE zavomidi zavoplatform)
target_compile_definitions(midi_bench PRIVATE ZAVO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
