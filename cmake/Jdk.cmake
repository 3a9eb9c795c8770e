# Finds the JDK that the JNI host backend and its tests use: $JAVA_HOME first, then Debian's
# OpenJDK 17. Sets DOCTOR_JNI_HEADERS_FOUND and DOCTOR_JNI_INCLUDE_DIRS (the engine's JNI backend and the
# phone library need only these), and DOCTOR_JDK_FOUND, DOCTOR_JVM_LIBRARY, DOCTOR_JVM_LIBRARY_DIR and
# DOCTOR_JAVAC when a VM of the target's architecture is there to embed (the jni tests).
#
# The JNI headers are the same for every Linux architecture, so a cross build for arm64 compiles
# against the build machine's JDK but embeds no VM. The Android NDK brings jni.h in its sysroot.

set(DOCTOR_JDK_FOUND FALSE)
set(DOCTOR_JNI_HEADERS_FOUND FALSE)
set(DOCTOR_JNI_INCLUDE_DIRS)
if(ANDROID)
  set(DOCTOR_JNI_HEADERS_FOUND TRUE)
  return()
endif()

set(_doctor_jdk_candidates)
if(DEFINED ENV{JAVA_HOME} AND NOT "$ENV{JAVA_HOME}" STREQUAL "")
  list(APPEND _doctor_jdk_candidates "$ENV{JAVA_HOME}")
endif()
list(APPEND _doctor_jdk_candidates /usr/lib/jvm/java-17-openjdk-amd64 /usr/lib/jvm/java-17-openjdk-arm64)

foreach(_home ${_doctor_jdk_candidates})
  if(EXISTS "${_home}/include/jni.h" AND EXISTS "${_home}/include/linux/jni_md.h")
    if(NOT DOCTOR_JNI_HEADERS_FOUND)
      set(DOCTOR_JNI_HEADERS_FOUND TRUE)
      set(DOCTOR_JNI_INCLUDE_DIRS "${_home}/include" "${_home}/include/linux")
    endif()
    if(NOT CMAKE_CROSSCOMPILING AND EXISTS "${_home}/lib/server/libjvm.so" AND EXISTS "${_home}/bin/javac")
      set(DOCTOR_JDK_FOUND TRUE)
      set(DOCTOR_JDK_HOME "${_home}")
      set(DOCTOR_JNI_INCLUDE_DIRS "${_home}/include" "${_home}/include/linux")
      set(DOCTOR_JVM_LIBRARY_DIR "${_home}/lib/server")
      set(DOCTOR_JVM_LIBRARY "${_home}/lib/server/libjvm.so")
      set(DOCTOR_JAVAC "${_home}/bin/javac")
      break()
    endif()
  endif()
endforeach()

# Included from more than one directory; say it once.
get_property(_doctor_jdk_reported GLOBAL PROPERTY DOCTOR_JDK_REPORTED)
if(NOT _doctor_jdk_reported)
  set_property(GLOBAL PROPERTY DOCTOR_JDK_REPORTED TRUE)
  if(DOCTOR_JDK_FOUND)
    message(STATUS "JDK for the JNI host backend: ${DOCTOR_JDK_HOME}")
  elseif(DOCTOR_JNI_HEADERS_FOUND)
    message(STATUS "JNI headers from ${DOCTOR_JNI_INCLUDE_DIRS}; no Java VM to embed for this target")
  else()
    message(STATUS "No JDK found (set JAVA_HOME): the host bridge builds with its table backend only")
  endif()
endif()
