# The engine showcase's painting page (included from app/CMakeLists.txt).
target_sources(tranquo PRIVATE sample_paint_page.cpp)
target_link_libraries(tranquo PRIVATE engine_painting)

# Played by a script, as a player would.
if(BUILD_TESTING)
  enable_testing()
  add_test(NAME tranquo_engine_sample_painting_script
    COMMAND sh -c "rm -rf \"$1\" && exec \"$0\" --headless --scene EngineSamplePainting --script \"$2\" --data-dir \"$1\" --screenshots \"$3\""
      $<TARGET_FILE:tranquo> "${CMAKE_BINARY_DIR}/app/sample-paint-data"
      "${CMAKE_CURRENT_SOURCE_DIR}/sample_paint_page.txt" "${CMAKE_BINARY_DIR}/app/sample-paint-shots")
  set_tests_properties(tranquo_engine_sample_painting_script PROPERTIES TIMEOUT 300 ENVIRONMENT "SDL_AUDIODRIVER=dummy;LP_NUM_THREADS=4")
endif()
