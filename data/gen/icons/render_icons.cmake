# cmake -DVELMORA=EXE -DDATA=DIR -DLIST=FILE -DPROFILE=DIR -DOUT=DIR -DSTAMP=FILE -P render_icons.cmake
# Runs the game offscreen to take every picture of LIST into OUT. Exit code 3 means there is no
# renderer here: the drawn icons already in OUT stay, the log says so, and the next build tries again.
# Any other failure (a broken list or template) fails the build.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0
          ${VELMORA} --data ${DATA} --profile ${PROFILE} --render-list ${LIST} --out-dir ${OUT}
  RESULT_VARIABLE rc
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_STRIP_TRAILING_WHITESPACE)
if(rc EQUAL 0)
  message(STATUS "Weapon icons: ${out}")
  file(TOUCH ${STAMP})
elseif(rc EQUAL 3)
  message(WARNING "Weapon icons: no renderer here, so the drawn icons stay (${err})")
else()
  message(FATAL_ERROR "Weapon icons: the pictures failed (exit ${rc}):\n${err}")
endif()
