# Checks of the demo asset pack: the generator is deterministic, and (with the checker) the pack holds
# every name the game looks up.
if(TARGET assetgen)
  add_test(NAME assets.generator_is_deterministic
           COMMAND ${CMAKE_COMMAND}
                   -DASSETGEN=$<TARGET_FILE:assetgen>
                   -DMANIFEST=${CMAKE_SOURCE_DIR}/tools/manifest/manifest.json
                   -DWORK=${CMAKE_BINARY_DIR}/tests/assets_determinism
                   -P ${CMAKE_CURRENT_LIST_DIR}/GenerateTwice.cmake)
endif()
