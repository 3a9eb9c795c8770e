# The host bridge through real JNI: an embedded Java VM from the machine's JDK and a host stand-in
# class compiled here. Without a JDK the suite is skipped.
include(${PROJECT_SOURCE_DIR}/cmake/Jdk.cmake)
if(NOT DOCTOR_JDK_FOUND)
  message(STATUS "jni tests skipped: no JDK (set JAVA_HOME to a JDK 17)")
  return()
endif()

set(JNI_JAVA_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/jni/java/org/kesh/doctor/AppActivity.java)
set(JNI_CLASS_DIR ${CMAKE_CURRENT_BINARY_DIR}/jni_classes)
set(JNI_CLASS_STAMP ${JNI_CLASS_DIR}/.compiled)
add_custom_command(
  OUTPUT ${JNI_CLASS_STAMP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${JNI_CLASS_DIR}
  COMMAND ${DOCTOR_JAVAC} -encoding UTF-8 -Xlint:all -Werror -d ${JNI_CLASS_DIR} ${JNI_JAVA_SOURCES}
  COMMAND ${CMAKE_COMMAND} -E touch ${JNI_CLASS_STAMP}
  DEPENDS ${JNI_JAVA_SOURCES}
  COMMENT "Compiling the Java host stand-in"
  VERBATIM)
add_custom_target(jni_host_classes DEPENDS ${JNI_CLASS_STAMP})

file(GLOB JNI_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/jni/*.cpp)
# The Android glue's native methods are built in too, so the test binds the real export.
add_executable(jni_tests ${JNI_TEST_SOURCES} ${PROJECT_SOURCE_DIR}/platform/android/jni/HostCallbacks.cpp)
add_dependencies(jni_tests jni_host_classes)
target_include_directories(jni_tests SYSTEM PRIVATE ${DOCTOR_JNI_INCLUDE_DIRS})
target_link_libraries(jni_tests PRIVATE test_support game GTest::gtest_main ${DOCTOR_JVM_LIBRARY})
set_target_properties(jni_tests PROPERTIES BUILD_RPATH ${DOCTOR_JVM_LIBRARY_DIR})
doctor_apply_warnings(jni_tests)
target_compile_definitions(jni_tests PRIVATE
  JNI_CLASS_DIR="${JNI_CLASS_DIR}"
  TEST_FIXTURES_DIR="${CMAKE_CURRENT_SOURCE_DIR}/fixtures"
  TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
  DEMO_ASSETS_DIR="${CMAKE_BINARY_DIR}/assets")
set(JNI_TEST_ENVIRONMENT "")
if(DOCTOR_SANITIZE)
  # The VM uses faults of its own (null checks, safepoints) and keeps memory until exit.
  set(JNI_TEST_ENVIRONMENT "ASAN_OPTIONS=handle_segv=0:allow_user_segv_handler=1:detect_leaks=0")
endif()
gtest_discover_tests(jni_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 ENVIRONMENT "${JNI_TEST_ENVIRONMENT}")
