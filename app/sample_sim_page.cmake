# The engine showcase's simulation page (included from app/CMakeLists.txt).
target_sources(tranquo PRIVATE sample_sim_page.cpp)
target_link_libraries(tranquo PRIVATE engine_rope engine_softbody engine_pathfinding engine_joystick engine_gesture)

# Played by a script, as a player would.
if(BUILD_TESTING)
  enable_testing()  # this folder is read before the test suite turns testing on
  add_test(NAME tranquo_engine_sample_simulation_script
    COMMAND sh -c "rm -rf \"$1\" && exec \"$0\" --headless --scene EngineSampleSimulation --script \"$2\" --data-dir \"$1\" --screenshots \"$3\""
      $<TARGET_FILE:tranquo> "${CMAKE_BINARY_DIR}/app/sample-sim-data"
      "${CMAKE_CURRENT_SOURCE_DIR}/sample_sim_page.txt" "${CMAKE_BINARY_DIR}/app/sample-sim-shots")
  set_tests_properties(tranquo_engine_sample_simulation_script PROPERTIES TIMEOUT 300 ENVIRONMENT "SDL_AUDIODRIVER=dummy;LP_NUM_THREADS=4")
endif()
