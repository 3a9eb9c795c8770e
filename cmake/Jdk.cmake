# Finds the JDK that the JNI host backend and its tests use: $JAVA_HOME first, then Debian's
# OpenJDK 17. Sets DOCTOR_JDK_FOUND, DOCTOR_JNI_INCLUDE_DIRS, DOCTOR_JVM_LIBRARY, DOCTOR_JVM_LIBRARY_DIR
# and DOCTOR_JAVAC. Only the headers are needed to build the engine; the tests also embed libjvm.

set(DOCTOR_JDK_FOUND FALSE)
set(_doctor_jdk_candidates)
if(DEFINED ENV{JAVA_HOME} AND NOT "$ENV{JAVA_HOME}" STREQUAL "")
  list(APPEND _doctor_jdk_candidates "$ENV{JAVA_HOME}")
endif()
list(APPEND _doctor_jdk_candidates /usr/lib/jvm/java-17-openjdk-amd64 /usr/lib/jvm/java-17-openjdk-arm64)

foreach(_home ${_doctor_jdk_candidates})
  if(EXISTS "${_home}/include/jni.h" AND EXISTS "${_home}/include/linux/jni_md.h"
     AND EXISTS "${_home}/lib/server/libjvm.so" AND EXISTS "${_home}/bin/javac")
    set(DOCTOR_JDK_FOUND TRUE)
    set(DOCTOR_JDK_HOME "${_home}")
    set(DOCTOR_JNI_INCLUDE_DIRS "${_home}/include" "${_home}/include/linux")
    set(DOCTOR_JVM_LIBRARY_DIR "${_home}/lib/server")
    set(DOCTOR_JVM_LIBRARY "${_home}/lib/server/libjvm.so")
    set(DOCTOR_JAVAC "${_home}/bin/javac")
    break()
  endif()
endforeach()

# Included from more than one directory; say it once.
get_property(_doctor_jdk_reported GLOBAL PROPERTY DOCTOR_JDK_REPORTED)
if(NOT _doctor_jdk_reported)
  set_property(GLOBAL PROPERTY DOCTOR_JDK_REPORTED TRUE)
  if(DOCTOR_JDK_FOUND)
    message(STATUS "JDK for the JNI host backend: ${DOCTOR_JDK_HOME}")
  else()
    message(STATUS "No JDK found (set JAVA_HOME): the host bridge builds with its table backend only")
  endif()
endif()
