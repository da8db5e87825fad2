# Bakes the glyph atlas into OUT and fails when it differs from the committed one in ASSETS/fonts.
execute_process(COMMAND ${BAKER} --assets ${ASSETS} --out ${OUT} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "lanes_font_bake failed (${rc})")
endif()
foreach(file Comfortaa-Bold.png Comfortaa-Bold.json)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/${file} ${ASSETS}/fonts/${file} RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "assets/fonts/${file} is out of date: run `build/ci/lanes_font_bake` from the source folder "
                        "and commit assets/fonts/")
  endif()
endforeach()
