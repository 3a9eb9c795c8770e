# The phone library shows the VM its JNI entry points and nothing else, and needs no SDL2.
if(TARGET doctor_native)
  add_test(NAME doctor_native.exports_only_jni_and_needs_no_sdl
           COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DOBJDUMP=${CMAKE_OBJDUMP}
                   -DLIBRARY=$<TARGET_FILE:doctor_native> -P ${CMAKE_CURRENT_LIST_DIR}/CheckNativeLibrary.cmake)
endif()
