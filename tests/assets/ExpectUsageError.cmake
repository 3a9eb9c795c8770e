# Runs a tool with a bad command line (ARGS, comma-separated) and expects exit status 2 with a reason
# on stderr that matches EXPECT.
string(REPLACE "," ";" args "${ARGS}")
execute_process(COMMAND ${TOOL} ${args} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 2)
  message(FATAL_ERROR "${TOOL} ${args} exited with ${rc}, not 2 (a usage error):\n${out}${err}")
endif()
string(REGEX MATCH "${EXPECT}" found "${err}")
if(NOT found)
  message(FATAL_ERROR "${TOOL} ${args} did not say '${EXPECT}':\n${err}")
endif()
