# Runs one replay script through `doctor --headless` in a fresh writable directory.
#   -DDOCTOR=exe -DSCRIPT=file (or "autoplay" for the built-in play-through) -DASSETS=dir -DWORK=dir [-DFRAME=WxH]
#   [-DFAILS_AT=line] [-DEXTRA="--no-video;..."] (EXTRA comes last, so its options win)
#   [-DOUTPUT=regex] [-DERRORS=regex]
# Without FAILS_AT the run must succeed. With it the run must fail and name that line of the script.
# OUTPUT and ERRORS are what the run's standard output and standard error must match.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
if(SCRIPT STREQUAL "autoplay")
  set(play --autoplay)
else()
  set(play --script ${SCRIPT})
endif()
if(DEFINED FRAME AND NOT FRAME STREQUAL "")
  list(PREPEND play --frame ${FRAME})
endif()
execute_process(
  COMMAND ${DOCTOR} --headless ${play} --assets ${ASSETS} --writable ${WORK}/writable
          --shots ${WORK}/shots ${EXTRA}
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
message("${out}")
if(DEFINED FAILS_AT)
  get_filename_component(name ${SCRIPT} NAME)
  if(status EQUAL 0)
    message(FATAL_ERROR "doctor succeeded on a script that must fail at line ${FAILS_AT}\n${err}")
  endif()
  if(NOT err MATCHES "${name}:${FAILS_AT}: ")
    message(FATAL_ERROR "doctor failed (${status}) but did not report line ${FAILS_AT}:\n${err}")
  endif()
  string(REGEX MATCHALL "${name}:[0-9]+: [^\n]*" reported "${err}")
  message("failed as it must: ${reported}")
elseif(NOT status EQUAL 0)
  message(FATAL_ERROR "doctor exited with ${status}:\n${err}")
endif()
if(DEFINED OUTPUT AND NOT out MATCHES "${OUTPUT}")
  message(FATAL_ERROR "the output does not match \"${OUTPUT}\"")
endif()
if(DEFINED ERRORS AND NOT err MATCHES "${ERRORS}")
  message(FATAL_ERROR "the errors do not match \"${ERRORS}\":\n${err}")
endif()
