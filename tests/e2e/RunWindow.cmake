# Plays a replay script in a real window under a virtual X server and checks the screenshot it took.
#   -DDOCTOR=exe -DSCRIPT=file -DASSETS=dir -DWORK=dir -DSHOT=name -DFRAME=WxH [-DSECONDS=most, 120]
#   [-DEXTRA="--setting;K=V;..."] (more doctor options, e.g. the script's own options line)
# Says "skipped: xvfb-run is not installed" (the test's skip pattern) when there is none.
find_program(XVFB_RUN xvfb-run)
if(NOT XVFB_RUN)
  message("skipped: xvfb-run is not installed (scripts/setup installs it)")
  return()
endif()
if(NOT DEFINED SECONDS)
  set(SECONDS 120)
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(
  COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1400x24" ${DOCTOR} --frame ${FRAME} --script ${SCRIPT}
          --assets ${ASSETS} --writable ${WORK}/writable --shots ${WORK}/shots ${EXTRA}
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  TIMEOUT ${SECONDS})
message("${out}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "doctor in a window exited with ${status}:\n${err}")
endif()
set(png ${WORK}/shots/${SHOT}.png)
if(NOT EXISTS ${png})
  message(FATAL_ERROR "the window run wrote no ${png}\n${err}")
endif()
# A PNG's header: 8 bytes of signature, the IHDR chunk's length and name, then width and height.
file(READ ${png} header OFFSET 16 LIMIT 8 HEX)
string(SUBSTRING ${header} 0 8 width_hex)
string(SUBSTRING ${header} 8 8 height_hex)
math(EXPR width "0x${width_hex}")
math(EXPR height "0x${height_hex}")
if(NOT "${width}x${height}" STREQUAL "${FRAME}")
  message(FATAL_ERROR "the window's screenshot is ${width}x${height}, the frame was ${FRAME}")
endif()
message("window screenshot ${png}: ${width}x${height}")
