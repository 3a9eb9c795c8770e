# The phone's native library with the Android NDK (not used on this machine: no NDK is reachable here;
# the aarch64-linux-gnu toolchain builds and tests the same code for arm64 instead).
#
#   cmake -S . -B build-android -G Ninja \
#     -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/android-ndk.cmake -DANDROID_NDK=/path/to/ndk \
#     -DANDROID_ABI=arm64-v8a -DANDROID_PLATFORM=android-24
#   cmake --build build-android --target doctor_native
#
# The result is libdoctor_native.so for the app's jniLibs/<abi>/. The NDK's own toolchain file does the
# work; this one fills in the project's choices: the phone build has no SDL2 (its surface comes from
# the host) and no tests or benchmarks (they need the desktop's libraries and a display). The NDK has
# EGL, GLESv2, zlib and liblog; libpng, FreeType, libogg and libvorbis must be built for the ABI first
# and found through CMAKE_FIND_ROOT_PATH (e.g. -DCMAKE_FIND_ROOT_PATH=/path/to/arm64-v8a-prefix).
# RapidJSON is header-only. JNI headers come with the NDK's sysroot.
if(NOT ANDROID_NDK)
  if(DEFINED ENV{ANDROID_NDK_HOME})
    set(ANDROID_NDK $ENV{ANDROID_NDK_HOME})
  else()
    message(FATAL_ERROR "android-ndk.cmake: set ANDROID_NDK (or ANDROID_NDK_HOME) to the NDK's folder")
  endif()
endif()
if(NOT ANDROID_ABI)
  set(ANDROID_ABI arm64-v8a)
endif()
if(NOT ANDROID_PLATFORM)
  set(ANDROID_PLATFORM android-24)
endif()
# The library links the C++ runtime statically: an app carries one native library.
if(NOT ANDROID_STL)
  set(ANDROID_STL c++_static)
endif()
include(${ANDROID_NDK}/build/cmake/android.toolchain.cmake)

set(DOCTOR_WITH_SDL OFF CACHE BOOL "The phone build has no SDL2" FORCE)
set(DOCTOR_BUILD_TESTS OFF CACHE BOOL "Tests run on the desktop and on arm64 Linux under qemu" FORCE)
set(DOCTOR_BUILD_BENCH OFF CACHE BOOL "Benchmarks run on the desktop" FORCE)
