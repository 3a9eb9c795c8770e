# One place for the warnings every target we own is built with.
function(doctor_apply_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Wcast-align -Woverloaded-virtual
    -Wnull-dereference -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough)
  if(DOCTOR_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  # Lets the assertion macro print paths relative to the project root.
  target_compile_definitions(${target} PRIVATE DOCTOR_SOURCE_ROOT_LEN=${DOCTOR_SOURCE_ROOT_LEN})
endfunction()

string(LENGTH "${CMAKE_SOURCE_DIR}/" DOCTOR_SOURCE_ROOT_LEN)
