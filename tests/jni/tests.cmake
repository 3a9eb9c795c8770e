# The host bridge through real JNI: an embedded Java VM from the machine's JDK and a host stand-in
# class compiled here. Without a JDK the suite is skipped.
include(${PROJECT_SOURCE_DIR}/cmake/Jdk.cmake)
if(NOT DOCTOR_JDK_FOUND)
  message(STATUS "jni tests skipped: no JDK (set JAVA_HOME to a JDK 17)")
  return()
endif()

file(GLOB JNI_JAVA_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/jni/java/org/kesh/doctor/*.java)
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
file(GLOB ANDROID_JNI_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/jni/android/*.cpp)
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

# The phone library as an app loads it: System.load from a Java host, a headless EGL surface from this
# program, the game's copy in the library reached only through Java.
if(TARGET doctor_native)
  # The phone's view is built in too, so its loader can be driven on the test's own host surface.
  add_executable(android_jni_tests ${ANDROID_JNI_TEST_SOURCES} ${CMAKE_CURRENT_SOURCE_DIR}/jni/JvmEnvironment.cpp
                                   ${CMAKE_CURRENT_SOURCE_DIR}/game/GUI/FrontScreenTest.cpp
                                   ${PROJECT_SOURCE_DIR}/platform/android/AndroidGLView.cpp)
  add_dependencies(android_jni_tests jni_host_classes doctor_native)
  target_include_directories(android_jni_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/jni ${PROJECT_SOURCE_DIR}/platform/android)
  target_include_directories(android_jni_tests SYSTEM PRIVATE ${DOCTOR_JNI_INCLUDE_DIRS})
  pkg_check_modules(ANDROID_TEST_EGL REQUIRED IMPORTED_TARGET egl)
  target_link_libraries(android_jni_tests PRIVATE test_support game GTest::gtest_main PkgConfig::ANDROID_TEST_EGL PkgConfig::GLES2
                        ${DOCTOR_JVM_LIBRARY})
  set_target_properties(android_jni_tests PROPERTIES BUILD_RPATH ${DOCTOR_JVM_LIBRARY_DIR})
  doctor_apply_warnings(android_jni_tests)
  set(ANDROID_JNI_SHOTS_DIR ${CMAKE_CURRENT_BINARY_DIR}/android_jni_shots)
  file(MAKE_DIRECTORY ${ANDROID_JNI_SHOTS_DIR})
  target_compile_definitions(android_jni_tests PRIVATE
    JNI_CLASS_DIR="${JNI_CLASS_DIR}"
    JNI_SHOTS_DIR="${ANDROID_JNI_SHOTS_DIR}"
    DOCTOR_NATIVE_LIBRARY="$<TARGET_FILE:doctor_native>"
    TEST_FIXTURES_DIR="${CMAKE_CURRENT_SOURCE_DIR}/fixtures"
    TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
    DEMO_ASSETS_DIR="${CMAKE_BINARY_DIR}/assets")
  gtest_discover_tests(android_jni_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300
                       ENVIRONMENT "${JNI_TEST_ENVIRONMENT}")
endif()
