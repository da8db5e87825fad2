# Runs the game headless with the pilot and checks its report: exit code 0 and one JSON line
# with a score per run asked for. Usage:
#   cmake -DLANES=<binary> -DRUNS=<n> -DSEED=<s> -DDATA_DIR=<dir> [-DSKILL=<skill>] -P CheckRunReport.cmake
foreach(var LANES RUNS SEED DATA_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "CheckRunReport.cmake needs -D${var}=...")
  endif()
endforeach()
if(NOT DEFINED SKILL)
  set(SKILL best)
endif()
file(REMOVE_RECURSE "${DATA_DIR}")
execute_process(
  COMMAND "${LANES}" --headless --autoplay --seed ${SEED} --runs ${RUNS} --skill ${SKILL} --report json
          --data-dir "${DATA_DIR}"
  RESULT_VARIABLE result
  OUTPUT_VARIABLE report
  ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "lanes exited with ${result}:\n${errors}")
endif()
string(REGEX MATCHALL "\"score\":" lines "${report}")
list(LENGTH lines reported)
if(NOT reported EQUAL RUNS)
  message(FATAL_ERROR "asked for ${RUNS} runs, the report has ${reported}:\n${report}\n${errors}")
endif()
message(STATUS "${reported} runs reported")
