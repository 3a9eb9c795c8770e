# Cross build for 64-bit ARM Linux with Debian's cross compiler and the arm64 packages of multiarch:
#   dpkg --add-architecture arm64 && apt-get update
#   apt-get install g++-aarch64-linux-gnu qemu-user libpng-dev:arm64 libfreetype-dev:arm64 ...
# (scripts/setup does this). The libraries and headers of the arm64 packages sit beside the machine's
# own (/usr/lib/aarch64-linux-gnu, /usr/include/aarch64-linux-gnu), so the sysroot is / and the search
# is narrowed to the arm64 paths. Programs built here run through qemu-aarch64, which also lets CMake
# and GoogleTest list the tests.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(DOCTOR_TRIPLE aarch64-linux-gnu)

set(CMAKE_C_COMPILER ${DOCTOR_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${DOCTOR_TRIPLE}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${DOCTOR_TRIPLE})

# Headers and libraries of the target only; programs (pkg-config, javac) from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${DOCTOR_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
set(CMAKE_IGNORE_PATH /usr/lib/x86_64-linux-gnu /lib/x86_64-linux-gnu /usr/include/x86_64-linux-gnu)

# pkg-config answers for the arm64 packages.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${DOCTOR_TRIPLE}/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

find_program(DOCTOR_QEMU NAMES qemu-aarch64 qemu-aarch64-static)
if(DOCTOR_QEMU)
  # -L: the dynamic loader and libraries of the arm64 packages are under / already.
  set(CMAKE_CROSSCOMPILING_EMULATOR ${DOCTOR_QEMU} -L /)
endif()
