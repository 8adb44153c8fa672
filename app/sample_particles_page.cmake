# The engine showcase's particle page (included from app/CMakeLists.txt).
target_sources(tranquo PRIVATE sample_particles_page.cpp)

# Played by a script, as a player would.
if(BUILD_TESTING)
  enable_testing()  # this folder is read before the test suite turns testing on
  # From a first start each time (the script answers the consent form).
  add_test(NAME tranquo_engine_sample_particles_script
    COMMAND sh -c "rm -rf \"$1\" && exec \"$0\" --headless --scene EngineSampleParticles --script \"$2\" --data-dir \"$1\" --screenshots \"$3\""
      $<TARGET_FILE:tranquo> "${CMAKE_BINARY_DIR}/app/sample-particles-data"
      "${CMAKE_CURRENT_SOURCE_DIR}/sample_particles_page.txt" "${CMAKE_BINARY_DIR}/app/sample-particles-shots")
  set_tests_properties(tranquo_engine_sample_particles_script PROPERTIES TIMEOUT 300 ENVIRONMENT "SDL_AUDIODRIVER=dummy;LP_NUM_THREADS=4")
endif()
