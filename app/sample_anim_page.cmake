# The engine showcase's animation page (included from app/CMakeLists.txt).
target_sources(tranquo PRIVATE sample_anim_page.cpp)
target_link_libraries(tranquo PRIVATE engine_animator engine_skeleton)

# Played by a script, as a player would.
if(BUILD_TESTING)
  enable_testing()  # this folder is read before the test suite turns testing on
  # From a first start each time (the script answers the consent form).
  add_test(NAME tranquo_engine_sample_animation_script
    COMMAND sh -c "rm -rf \"$1\" && exec \"$0\" --headless --scene EngineSampleAnimation --script \"$2\" --data-dir \"$1\" --screenshots \"$3\""
      $<TARGET_FILE:tranquo> "${CMAKE_BINARY_DIR}/app/sample-anim-data"
      "${CMAKE_CURRENT_SOURCE_DIR}/sample_anim_page.txt" "${CMAKE_BINARY_DIR}/app/sample-anim-shots")
  set_tests_properties(tranquo_engine_sample_animation_script PROPERTIES TIMEOUT 300 ENVIRONMENT "SDL_AUDIODRIVER=dummy;LP_NUM_THREADS=4")
endif()
