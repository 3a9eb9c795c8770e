# Plays the built-in play-through LOOPS times in one process and holds the live engine objects,
# textures and resident memory (whole MB) at the end of the last loop to those at the end of the second
# (the first warms what lives for the whole process: the GL driver's compiled shaders, the log).
#   -DDOCTOR=exe -DASSETS=dir -DWORK=dir -DLOOPS=n -DSEED=n -DFRAME=WxH -DREFS_BOUND=n -DTEXTURES_BOUND=n
#   -DBYTES_BOUND=n -DRSS_BOUND=n
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(
  COMMAND ${DOCTOR} --headless --autoplay --loops ${LOOPS} --stats --seed ${SEED} --frame ${FRAME}
          --assets ${ASSETS} --writable ${WORK}/writable --shots ${WORK}/shots
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
string(REGEX MATCHALL "doctor: loop [0-9]+: [^\n]*" lines "${out}")
foreach(line ${lines})
  message("${line}")
endforeach()
if(NOT status EQUAL 0)
  message(FATAL_ERROR "doctor exited with ${status}:\n${err}")
endif()

set(pattern "refs ([0-9]+), textures ([0-9]+) \\(([0-9]+) bytes\\), sounds [0-9]+ bytes, rss ([0-9]+)")
function(loop_figures loop prefix)
  if(NOT out MATCHES "doctor: loop ${loop}: ${pattern}")
    message(FATAL_ERROR "no figures for loop ${loop} in the output")
  endif()
  set(${prefix}_refs ${CMAKE_MATCH_1} PARENT_SCOPE)
  set(${prefix}_textures ${CMAKE_MATCH_2} PARENT_SCOPE)
  set(${prefix}_bytes ${CMAKE_MATCH_3} PARENT_SCOPE)
  set(${prefix}_rss ${CMAKE_MATCH_4} PARENT_SCOPE)
endfunction()
loop_figures(2 second)
loop_figures(${LOOPS} last)

set(grown "")
foreach(what refs textures bytes rss)
  string(TOUPPER ${what} upper)
  math(EXPR growth "${last_${what}} - ${second_${what}}")
  message("${what}: loop 2 ${second_${what}}, loop ${LOOPS} ${last_${what}} (grew by ${growth}, at most ${${upper}_BOUND})")
  if(growth GREATER ${${upper}_BOUND})
    string(APPEND grown " ${what}")
  endif()
endforeach()
if(grown)
  message(FATAL_ERROR "grew beyond the bound between loop 2 and loop ${LOOPS}:${grown}")
endif()
