# End-to-end tests: replay scripts played by the real game, `doctor --headless`, on the demo pack.
# Every tests/e2e/*.replay must hold; each script in must-fail/ must fail at the line its first line
# names ("# fails at line N"); scripts in output/ are registered below with what their output must
# show. Later screens add their scripts here.
if(TARGET doctor)
  # The replays play at a small frame of the default 2:3 shape: the same design size, so the same game
  # and the same touches, with a sixteenth of the pixels for the software rasteriser, which is most of a
  # headless frame's time. A script's own --frame (on its options line) wins; the pictures a person
  # looks at come from scripts/play at 640x960.
  set(DOCTOR_E2E_FRAME 160x240)
  function(doctor_replay_test name script)
    cmake_parse_arguments(ARG "SAME_LOOPS" "FAILS_AT;OUTPUT;ERRORS" "EXTRA" ${ARGN})
    set(args -DDOCTOR=$<TARGET_FILE:doctor> -DSCRIPT=${script} -DASSETS=${CMAKE_BINARY_DIR}/assets
             -DWORK=${CMAKE_BINARY_DIR}/tests/e2e/${name} -DFRAME=${DOCTOR_E2E_FRAME})
    if(DEFINED ARG_FAILS_AT)
      list(APPEND args -DFAILS_AT=${ARG_FAILS_AT})
    endif()
    foreach(stream OUTPUT ERRORS)
      if(DEFINED ARG_${stream})
        list(APPEND args "-D${stream}=${ARG_${stream}}")
      endif()
    endforeach()
    if(ARG_SAME_LOOPS)
      list(APPEND args -DSAME_LOOPS=ON)
    endif()
    if(ARG_EXTRA)
      string(REPLACE ";" "\\;" extra "${ARG_EXTRA}")
      list(APPEND args "-DEXTRA=${extra}")
    endif()
    add_test(NAME e2e.${name} COMMAND ${CMAKE_COMMAND} ${args} -P ${CMAKE_CURRENT_LIST_DIR}/RunReplay.cmake)
    # Replays take seconds to minutes: ctest starts them before the sub-second cases (the longest
    # ones, below, first of all), so no core of a small machine waits for a late long one.
    set_tests_properties(e2e.${name} PROPERTIES TIMEOUT 300 LABELS e2e COST 10)
  endfunction()

  file(GLOB replays CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.replay)
  # A script that starts from a later state names its doctor options on a line of its own at the top,
  # "# options: --setting CURR_ROLE=1 ...", so it plays the same by hand and under ctest.
  foreach(script ${replays})
    get_filename_component(name ${script} NAME_WE)
    file(STRINGS ${script} options REGEX "^# options: " LIMIT_COUNT 1)
    string(REGEX REPLACE "^# options: +" "" options "${options}")
    separate_arguments(options UNIX_COMMAND "${options}")
    if(options)
      doctor_replay_test(${name} ${script} EXTRA ${options})
    else()
      doctor_replay_test(${name} ${script})
    endif()
  endforeach()
  # A whole two-minute play of hit the mouse: about 8,700 frames.
  set_tests_properties(e2e.mini_win PROPERTIES TIMEOUT 900 COST 20)
  set_tests_properties(e2e.fishing_win PROPERTIES TIMEOUT 900 COST 40)
  # Find the cat won over eleven levels: about 5,800 frames.
  set_tests_properties(e2e.findcat_win PROPERTIES TIMEOUT 900 COST 20)
  # The longer screen replays (COST: about their seconds on two cores; only the order matters).
  set_tests_properties(e2e.drawing_photo e2e.clot_board e2e.treatment_pages PROPERTIES COST 40)

  file(GLOB failing CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/must-fail/*.replay)
  foreach(script ${failing})
    get_filename_component(name ${script} NAME_WE)
    file(STRINGS ${script} first LIMIT_COUNT 1)
    if(NOT first MATCHES "^# fails at line ([0-9]+)")
      message(FATAL_ERROR "${script}: the first line must say \"# fails at line N\"")
    endif()
    doctor_replay_test(must_fail.${name} ${script} FAILS_AT ${CMAKE_MATCH_1})
  endforeach()

  # What `nodes` and --nodes print, and a misspelt tap-node naming the right one.
  doctor_replay_test(nodes_listed ${CMAKE_CURRENT_LIST_DIR}/output/nodes.replay EXTRA --nodes
                     OUTPUT "line 6, scene 2: named visible nodes.*  Button_start +[0-9.]+ +[0-9.]+.*doctor: scene 3: ")
  doctor_replay_test(must_fail.misspelt_node ${CMAKE_CURRENT_LIST_DIR}/output/misspelt_node.replay FAILS_AT 4
                     ERRORS "misspelt_node.replay:4: no node named .Button_strat.[^:]*; nearest: Button_start")

  # The library stays loaded when the game is launched again: the second launch in the process shows,
  # frame for frame, what the first showed.
  doctor_replay_test(relaunch_plays_the_same ${CMAKE_CURRENT_LIST_DIR}/loops/launch_to_selection.replay
                     SAME_LOOPS EXTRA --loops 2 --seed 1)

  # A pack with one hostile file: the game reaches home and names the file in an error (a sound whose
  # length field lies is no error: it plays as long as it really is).
  # name | file in the pack | hostile fixture (or DEEP=N) | expected log line
  set(hostile_packs
    "deep_config|Config/Item.json|DEEP=130000|JsonReader: \"Config/Item.json\".*nesting deeper than 128"
    "huge_picture|Picture/ui.png|${CMAKE_SOURCE_DIR}/tests/fixtures/render/huge_declared.png|ui.png\" declares 16384 x 16384"
    "huge_granule_music|Sound/android/music-mian.ogg|${CMAKE_SOURCE_DIR}/tests/fixtures/audio/huge_granule.ogg|")
  foreach(entry ${hostile_packs})
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 name)
    list(GET parts 1 file)
    list(GET parts 2 hostile)
    list(GET parts 3 expect)
    if(hostile MATCHES "^DEEP=")
      set(source -D${hostile})
    else()
      set(source -DHOSTILE=${hostile})
    endif()
    add_test(NAME e2e.hostile_pack_${name}
             COMMAND ${CMAKE_COMMAND} -DDOCTOR=$<TARGET_FILE:doctor>
                     -DSCRIPT=${CMAKE_CURRENT_LIST_DIR}/hostile/reach_home.replay -DASSETS=${CMAKE_BINARY_DIR}/assets
                     -DWORK=${CMAKE_BINARY_DIR}/tests/e2e/hostile_${name} -DFILE=${file} ${source}
                     "-DEXPECT=${expect}" -P ${CMAKE_CURRENT_LIST_DIR}/RunHostilePack.cmake)
    set_tests_properties(e2e.hostile_pack_${name} PROPERTIES TIMEOUT 300 LABELS e2e)
  endforeach()

  # The built-in play-through (it cures patients by finger: minutes of play) holds on the demo pack for
  # two seeds of rand(); the sanitizer build plays it once (it is several times slower there). Without
  # the optional host services the first patient plays through (a later one's tool waits for a video).
  if(DOCTOR_SANITIZE)
    set(autoplay_seeds 1)
  else()
    set(autoplay_seeds 1 2)
  endif()
  foreach(seed ${autoplay_seeds})
    doctor_replay_test(autoplay_seed_${seed} autoplay EXTRA --seed ${seed})
    # The longest entries of all: started first.
    set_tests_properties(e2e.autoplay_seed_${seed} PROPERTIES TIMEOUT 1800 COST 330)
  endforeach()
  # Each later patient's part of it alone, from the settings the whole play has on reaching that
  # patient (progress, the ice pack won back for patients 0, 2 and 3, the mini-games played once), at
  # the small frame: a minute or two of play each, most of it fishing. Not in the sanitizer build,
  # whose whole play of seed 1 goes through the same patients' code.
  # patient | settings
  set(autoplay_patients
    "1|CURR_ROLE=1,SEL_ROLE=1,IS_LOCK_0=true,HAS_RUN_MINIGAME=true"
    "2|CURR_ROLE=2,SEL_ROLE=2,IS_LOCK_0=true,HAS_RUN_MINIGAME=true"
    "3|CURR_ROLE=3,SEL_ROLE=3,IS_LOCK_0=true,IS_LOCK_2=true,HAS_RUN_MINIGAME=true"
    "4|CURR_ROLE=4,SEL_ROLE=4,IS_LOCK_0=true,IS_LOCK_2=true,IS_LOCK_3=true,HAS_RUN_MINIGAME=true"
    "5|CURR_ROLE=5,SEL_ROLE=5,IS_LOCK_0=true,IS_LOCK_2=true,IS_LOCK_3=true,HAS_RUN_MINIGAME=true")
  if(DOCTOR_SANITIZE)
    set(autoplay_patients)
  endif()
  foreach(entry ${autoplay_patients})
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 patient)
    list(GET parts 1 settings)
    string(REPLACE "," ";" settings "${settings}")
    set(options --autoplay-patient ${patient} --frame 160x240)
    foreach(setting ${settings})
      list(APPEND options --setting ${setting})
    endforeach()
    doctor_replay_test(patient_${patient} autoplay EXTRA ${options})
    set_tests_properties(e2e.patient_${patient} PROPERTIES TIMEOUT 1200 COST 60)
  endforeach()

  # Without a video the second patient's syrup is locked behind the mini-games like an ice pack: find
  # the cat is won and the lottery opened until a full chest.
  doctor_replay_test(patient_1_without_video autoplay EXTRA --autoplay-patient 1 --no-video --setting CURR_ROLE=1
                     --setting SEL_ROLE=1 --setting IS_LOCK_0=true --setting HAS_RUN_MINIGAME=true)
  set_tests_properties(e2e.patient_1_without_video PROPERTIES TIMEOUT 1200 COST 90)
  if(NOT DOCTOR_SANITIZE)
    doctor_replay_test(autoplay_without_video_and_native_ads autoplay EXTRA --autoplay-patient 0 --no-video
                       --no-native-ad)
    set_tests_properties(e2e.autoplay_without_video_and_native_ads PROPERTIES TIMEOUT 1800 COST 60)

    # Ten loops of it in one process: live engine objects, textures and resident memory after the
    # tenth as after the second. A small frame of the same shape plays the same game with a sixteenth
    # of the pixels to rasterise, which is most of a headless frame's time.
    add_test(NAME e2e.soak
             COMMAND ${CMAKE_COMMAND} -DDOCTOR=$<TARGET_FILE:doctor> -DASSETS=${CMAKE_BINARY_DIR}/assets
                     -DWORK=${CMAKE_BINARY_DIR}/tests/e2e/soak -DLOOPS=10 -DREFS_BOUND=16 -DTEXTURES_BOUND=0
                     -DBYTES_BOUND=0 -DRSS_BOUND=24 -DSEED=1 -DFRAME=160x240
                     -P ${CMAKE_CURRENT_LIST_DIR}/RunSoak.cmake)
    # Label "soak": scripts/test leaves it out unless DOCTOR_SOAK=1 (it is ten whole play-throughs).
    set_tests_properties(e2e.soak PROPERTIES TIMEOUT 7200 LABELS "e2e;soak")
  endif()

  # The window build, under a virtual X server, at a frame that is not the default.
  add_test(NAME e2e.window_under_xvfb
           COMMAND ${CMAKE_COMMAND} -DDOCTOR=$<TARGET_FILE:doctor>
                   -DSCRIPT=${CMAKE_CURRENT_LIST_DIR}/window/window_shot.replay
                   -DASSETS=${CMAKE_BINARY_DIR}/assets -DWORK=${CMAKE_BINARY_DIR}/tests/e2e/window_under_xvfb
                   -DSHOT=window -DFRAME=360x540 -P ${CMAKE_CURRENT_LIST_DIR}/RunWindow.cmake)
  set_tests_properties(e2e.window_under_xvfb PROPERTIES TIMEOUT 180 LABELS e2e
                       SKIP_REGULAR_EXPRESSION "skipped: xvfb-run is not installed")
  # The first patient cured in a window (about 8,400 frames), with a screenshot of the cured
  # celebration; a small frame of the default shape, as the headless replays. Not in the sanitizer
  # build: its whole play of seed 1 cures the first patient, and the window test above drives the
  # window's code.
  if(NOT DOCTOR_SANITIZE)
    set(script ${CMAKE_CURRENT_LIST_DIR}/window/first_patient.replay)
    file(STRINGS ${script} options REGEX "^# options: " LIMIT_COUNT 1)
    string(REGEX REPLACE "^# options: +" "" options "${options}")
    separate_arguments(options UNIX_COMMAND "${options}")
    # It shares the steps of tests/e2e/include/ with the headless scripts.
    list(APPEND options --include-root ${CMAKE_CURRENT_LIST_DIR})
    add_test(NAME e2e.window_first_patient
             COMMAND ${CMAKE_COMMAND} -DDOCTOR=$<TARGET_FILE:doctor> -DSCRIPT=${script}
                     -DASSETS=${CMAKE_BINARY_DIR}/assets -DWORK=${CMAKE_BINARY_DIR}/tests/e2e/window_first_patient
                     -DSHOT=first_patient -DFRAME=320x480 -DSECONDS=840 "-DEXTRA=${options}"
                     -P ${CMAKE_CURRENT_LIST_DIR}/RunWindow.cmake)
    set_tests_properties(e2e.window_first_patient PROPERTIES TIMEOUT 900 LABELS e2e COST 140
                         SKIP_REGULAR_EXPRESSION "skipped: xvfb-run is not installed")
  endif()
endif()
