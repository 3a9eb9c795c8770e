# Checks of the demo asset pack: the generator is deterministic, the checker passes the generated pack
# and fails, precisely, on packs and files that miss or break what the game looks up.
# Splits a table row "a|b|c" into the variables named after it, in order.
function(split_row row)
  string(REPLACE "|" ";" parts "${row}")
  set(index 0)
  foreach(var ${ARGN})
    list(GET parts ${index} value)
    set(${var} "${value}" PARENT_SCOPE)
    math(EXPR index "${index} + 1")
  endforeach()
endfunction()

if(TARGET assetgen)
  add_test(NAME assets.generator_is_deterministic
           COMMAND ${CMAKE_COMMAND}
                   -DASSETGEN=$<TARGET_FILE:assetgen>
                   -DMANIFEST=${CMAKE_SOURCE_DIR}/tools/manifest/manifest.json
                   -DWORK=${CMAKE_BINARY_DIR}/tests/assets_determinism
                   -P ${CMAKE_CURRENT_LIST_DIR}/GenerateTwice.cmake)
endif()

# Bad command lines: a clear reason and exit status 2, before any work is done.
# name | tool | arguments, comma-separated | expected reason
set(bad_command_lines
  "assetgen_threads_not_a_number|assetgen|--out,unused,--threads,abc|--threads wants a whole number from 1 to 64, got \"abc\""
  "assetgen_threads_zero|assetgen|--out,unused,--threads,0|--threads wants a whole number from 1 to 64, got \"0\""
  "assetgen_threads_with_a_tail|assetgen|--threads,4x,--out,unused|--threads wants a whole number from 1 to 64, got \"4x\""
  "assetgen_value_missing|assetgen|--out|--out needs a value"
  "assetgen_unknown_option|assetgen|--out,unused,--fast|unknown option \"--fast\""
  "assetgen_stray_argument|assetgen|--out,unused,extra|unexpected argument \"extra\""
  "assetcheck_two_packs|assetcheck|one,two|unexpected argument \"two\""
  "assetcheck_value_missing|assetcheck|--file|--file needs a value"
  "assetcheck_nothing_to_check|assetcheck|--manifest,m.json|a PACK or --file FILE is needed")
foreach(entry ${bad_command_lines})
  split_row("${entry}" name tool args expect)
  if(TARGET ${tool})
    add_test(NAME assets.usage_${name}
             COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:${tool}> -DARGS=${args} -DEXPECT=${expect}
                     -P ${CMAKE_CURRENT_LIST_DIR}/ExpectUsageError.cmake)
  endif()
endforeach()

if(TARGET assetcheck)
  set(ASSET_MANIFEST_FILE ${CMAKE_SOURCE_DIR}/tools/manifest/manifest.json)
  add_test(NAME assets.generated_pack_passes
           COMMAND assetcheck ${CMAKE_BINARY_DIR}/assets --manifest ${ASSET_MANIFEST_FILE})

  # name | file in the pack | text to replace | replacement | expected message
  set(broken_packs
    "missing_frame|Picture/home.plist|<key>home_text.png</key>|<key>home_title.png</key>|sprite frame home_text.png is in no sheet"
    "missing_widget|UI/UI_Home.json|\"Button_start\"|\"Button_begin\"|UI_Home.json: missing widget Button_start \\(Button\\)"
    "wrong_widget_kind|UI/UI_MessageBox.json|\"type\": \"Text\"|\"type\": \"ImageView\"|widget Label_text is a ImageView, the game needs a Text"
    "missing_movement|Ani/Home/Home.ExportJson|\"Ani_car\"|\"Ani_drive\"|armature HomeCar in Ani/Home/Home.ExportJson has no movement Ani_car"
    "missing_frame_event|Ani/Home/Home.ExportJson|\"shache\"|\"brake\"|missing frame event shache"
    "missing_config_member|Config/Item.json|\"Tips\"|\"Tip\"|Config/Item.json: element 0 lacks the member Tips"
    "missing_message|Config/messageBox.json|\"Item3\"|\"Item9\"|Config/messageBox.json: missing member Item3"
    "tool_in_wrong_slot|Config/Role.json|{12,0,1,7,8,4,6,9,2,5,14,15}|{12,0,1,7,8,4,6,9,2,5,15,14}|tool 14 must stand in slot 10"
    "malformed_layout|UI/UI_Game.json|\"version\": 1,|\"version\": 1,,|UI_Game.json: bad JSON at offset"
    "wrong_widget_tag|UI/UI_Adorn.json|\"tag\": 2,|\"tag\": 12,|UI_Adorn.json: widget Image_Adorn/Button_03 has the tag 12, the game needs 2"
    "unknown_widget_type|UI/UI_MessageBox.json|\"type\": \"Text\"|\"type\": \"Label\"|UI_MessageBox.json: .*unknown widget type 'Label'"
    "missing_layout_picture|UI/UI_Home.json|\"btn_start.png\"|\"btn_begin.png\"|UI_Home.json: .*Button_start.*'btn_begin.png' \\(frame\\)"
    "missing_particle_texture|Particles/effect_yindao.plist|particle_dot.png|particle_gone.png|Particles/effect_yindao.plist: no texture \\('particle_gone.png'"
    "malformed_sheet|Picture/tools.plist|</plist>|</plisst>|Picture/tools.plist:"
    "missing_skeleton_event|spine/goodjob.json|\"effect_star2\": {}|\"effect_sparkle\": {}|spine/goodjob.json:"
    "wrong_picker_tag|UI/UI_Band_Aid.json|\"tag\": 8|\"tag\": 9|widget Image_Band_Aid/Button_09 has the tag 9, the game needs 8"
    "missing_tool_frame_event|Ani/Tools/Tools.ExportJson|\"zhen_tip\"|\"zhen_top\"|tool 22's armature lacks the frame event zhen_tip"
    "spot_off_the_patient|Config/Monster0.json|{0,195}|{0,495}|spot 0 of kind 0: position {0,495} is off the patient"
    "spot_out_of_reach|Config/Item.json|{20,40,600,860}|{20,40,100,100}|outside tool 0's MoveRange"
    "too_many_ointment_layers|Config/Monster0.json|\"DoneNum\": 4|\"DoneNum\": 5|the ointment layers allow DoneNum 1 to 4, it has 5"
    "ad_marker_over_button|UI/UI_Home.json|405|735|UI_Home.json: the advertisement Button_dev marks \\(x 20 to 120, y 735 to 835\\) covers Button_rate"
    "expression_of_another_patient|Config/Role.json|{100,101,102,103,104}|{100,111,102,103,104}|expression 1 \\(animation 111\\) is not a movement of the patient's armature Role0")
  foreach(entry ${broken_packs})
    split_row("${entry}" name file from to expect)
    add_test(NAME assets.checker_reports_${name}
             COMMAND ${CMAKE_COMMAND} -DASSETCHECK=$<TARGET_FILE:assetcheck> -DPACK=${CMAKE_BINARY_DIR}/assets
                     -DMANIFEST=${ASSET_MANIFEST_FILE} -DWORK=${CMAKE_BINARY_DIR}/tests/assets_broken_${name}
                     -DFILE=${file} -DFROM=${from} -DTO=${to} -DEXPECT=${expect}
                     -P ${CMAKE_CURRENT_LIST_DIR}/CheckBrokenPack.cmake)
  endforeach()

  # One file at a time: a summary for good files, a precise error for malformed ones.
  set(good_files
    "UI/UI_Game.json|layout, [0-9]+ widgets"
    "Picture/tools.plist|sprite sheet, [0-9]+ frames"
    "Ani/Tools/Tools.ExportJson|armature file, 23 armature"
    "Particles/effect_yindao.plist|particle system, radial emitter"
    "Particles/dange.plist|particle system, gravity emitter"
    "spine/goodjob.json|skeleton, 1 animation"
    "spine/goodjob.atlas|atlas, 1 page"
    "Sound/android/button.ogg|sound, [0-9.]+ s"
    "Shaders/GraphicsBoard_Color.fsh|fragment shader")
  # A sheet as a packer writes it: the texture found by its real name, as the engine finds it.
  add_test(NAME assets.file_summary_packer_texture_names
           COMMAND assetcheck --file ${CMAKE_SOURCE_DIR}/tests/fixtures/render/packer_texture_names.plist)
  set_tests_properties(assets.file_summary_packer_texture_names PROPERTIES PASS_REGULAR_EXPRESSION "sprite sheet, 1 frames")
  foreach(entry ${good_files})
    split_row("${entry}" file expect)
    string(MAKE_C_IDENTIFIER "${file}" id)
    add_test(NAME assets.file_summary_${id} COMMAND assetcheck --file ${CMAKE_BINARY_DIR}/assets/${file})
    set_tests_properties(assets.file_summary_${id} PROPERTIES PASS_REGULAR_EXPRESSION "${expect}")
  endforeach()
  set(bad_files
    "broken_layout.json|JSON: bad JSON at offset"
    "broken_armature.ExportJson|armature file: .*parent"
    "broken_sheet.plist|sprite sheet: "
    "broken_particle.plist|particle system: 'maxParticles' must be between 1 and 100000"
    "unknown_widget_layout.json|layout: .*unknown widget type 'Slider'"
    "broken_skeleton.json|skeleton: "
    "broken_sound.ogg|sound: "
    "broken_picture.png|picture: not a readable PNG"
    "../../fixtures/render/nonfinite_frames.plist|sprite sheet: frame \"infinite.png\" .* is malformed, skipped \\(and 4 more\\)"
    "../../fixtures/render/huge_declared.png|picture: ")
  foreach(entry ${bad_files})
    split_row("${entry}" file expect)
    string(MAKE_C_IDENTIFIER "${file}" id)
    add_test(NAME assets.file_error_${id} COMMAND assetcheck --file ${CMAKE_CURRENT_LIST_DIR}/fixtures/${file})
    set_tests_properties(assets.file_error_${id} PROPERTIES WILL_FAIL TRUE)
    # A pass expression ignores the exit code, so the failure itself is the test above.
    add_test(NAME assets.file_error_message_${id} COMMAND assetcheck --file ${CMAKE_CURRENT_LIST_DIR}/fixtures/${file})
    set_tests_properties(assets.file_error_message_${id} PROPERTIES PASS_REGULAR_EXPRESSION "${expect}")
  endforeach()
endif()
