# Plays a replay on a copy of the demo pack in which one file is replaced by a hostile one: the game
# must get through it (the run holds) and log an error naming the file.
#   -DDOCTOR=exe -DSCRIPT=file -DASSETS=dir -DWORK=dir -DFILE=path in the pack -DEXPECT=log regex (or "")
#   and either -DHOSTILE=fixture file or -DDEEP=N (a JSON file of N nested arrays)
file(REMOVE_RECURSE ${WORK})
file(COPY ${ASSETS}/ DESTINATION ${WORK}/pack)
if(DEFINED DEEP)
  string(REPEAT "[" ${DEEP} open)
  string(REPEAT "]" ${DEEP} close)
  file(WRITE ${WORK}/pack/${FILE} "${open}${close}")
else()
  file(COPY_FILE ${HOSTILE} ${WORK}/pack/${FILE})
endif()
execute_process(
  COMMAND ${DOCTOR} --headless --script ${SCRIPT} --assets ${WORK}/pack --writable ${WORK}/writable
          --shots ${WORK}/shots
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "doctor exited with ${status} on a pack with a hostile ${FILE}:\n${err}")
endif()
if(EXPECT STREQUAL "")
  message("reached home")
  return()
endif()
if(NOT err MATCHES "${EXPECT}")
  message(FATAL_ERROR "no error line matching '${EXPECT}' for the hostile ${FILE}:\n${err}")
endif()
string(REGEX MATCH "[^\n]*${EXPECT}[^\n]*" line "${err}")
message("reached home; logged: ${line}")
