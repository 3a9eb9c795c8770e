# The desktop game's own pieces: options, the replay language and its runner, the desktop host.
file(GLOB_RECURSE DESKTOP_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
if(TARGET desktop AND DESKTOP_TEST_SOURCES)
  add_executable(desktop_tests ${DESKTOP_TEST_SOURCES})
  # The window glue's test synthesises SDL events.
  target_link_libraries(desktop_tests PRIVATE desktop test_support GTest::gtest_main PkgConfig::SDL2)
  doctor_apply_warnings(desktop_tests)
  target_compile_definitions(desktop_tests PRIVATE
    TEST_FIXTURES_DIR="${CMAKE_CURRENT_LIST_DIR}/../fixtures"
    TEST_SOURCE_DIR="${CMAKE_CURRENT_LIST_DIR}/.."
    DEMO_ASSETS_DIR="${CMAKE_BINARY_DIR}/assets")
  gtest_discover_tests(desktop_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endif()
