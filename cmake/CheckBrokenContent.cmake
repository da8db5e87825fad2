# Breaks a copy of the shipped assets one way at a time and checks that `lanes --validate-content`
# refuses each, naming what is wrong. Usage:
#   cmake -DLANES=<binary> -DASSETS=<assets dir> -DWORK=<scratch dir> -P CheckBrokenContent.cmake
foreach(var LANES ASSETS WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "CheckBrokenContent.cmake needs -D${var}=...")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(COPY "${ASSETS}/" DESTINATION "${WORK}/assets")
set(copy "${WORK}/assets")
set(segment "${copy}/prefabs/track/Glimmerton/Roadworks.json")
set(scene "${copy}/scenes/CycleTest.json")
set(zone "${copy}/data/Zone_Glimmerton_Streets.json")
file(READ "${segment}" segment_json)
file(READ "${scene}" scene_json)
file(READ "${zone}" zone_json)

function(add_pieces out json)
  set(result "${json}")
  string(JSON count LENGTH "${result}" children)
  foreach(piece IN LISTS ARGN)
    string(JSON result SET "${result}" children ${count} "${piece}")
    math(EXPR count "${count} + 1")
  endforeach()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

set(failures "")
function(expect_refused what expected)
  execute_process(COMMAND "${LANES}" --validate-content --assets "${copy}" --data-dir "${WORK}/data"
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(FIND "${out}${err}" "${expected}" at)
  if(result EQUAL 0 OR at EQUAL -1)
    set(failures "${failures}\n${what}: exit ${result}, expected a fault naming \"${expected}\":\n${out}${err}" PARENT_SCOPE)
  else()
    message(STATUS "${what}: refused")
  endif()
endfunction()

# Obstacle nodes: a box [x, 0, z] with its collider's centre (cy, cz) and size (w, h, d) spelled out.
macro(box var name x z cy cz w h d)
  set(${var} "{\"name\": \"${name}\", \"layer\": \"Obstacle\", \"position\": [${x}, 0, ${z}], \"components\": [{\"type\": \"BoxCollider\", \"isTrigger\": true, \"center\": [0, ${cy}, ${cz}], \"size\": [${w}, ${h}, ${d}]}, {\"type\": \"Blocker\"}]}")
endmacro()

# A low block (top 1.0) across every lane, 20 long.
box(long "LongLow" 0 30 0.5 10 6 1 20)
add_pieces(broken "${segment_json}" "${long}")
file(WRITE "${segment}" "${broken}")
expect_refused("a long low block" "Roadworks.json: row z 30.0..50.0")

# Two rows of tall blocks 0.6 apart, no lane free in both.
box(a1 "A1" -2 46 1.5 0.3 1.6 3 0.6)
box(a2 "A2" 0 46 1.5 0.3 1.6 3 0.6)
box(b2 "B2" 0 47.2 1.5 0.3 1.6 3 0.6)
box(b3 "B3" 2 47.2 1.5 0.3 1.6 3 0.6)
add_pieces(broken "${segment_json}" "${a1}" "${a2}" "${b2}" "${b3}")
file(WRITE "${segment}" "${broken}")
expect_refused("two rows 0.6 apart" "no lane is free for 0.6 units at")

# A low barrier under an overhead block (bottom 1.65) in the only open lane.
box(l "L" -2 47 1.5 0.3 1.6 3 0.6)
box(r "R" 2 47 1.5 0.3 1.6 3 0.6)
box(low "Low" 0 47 0.5 0.2 1.6 1 0.4)
box(over "Over" 0 47 2.325 0.2 1.6 1.35 0.4)
add_pieces(broken "${segment_json}" "${l}" "${r}" "${low}" "${over}")
file(WRITE "${segment}" "${broken}")
expect_refused("a barrier under an overhead block" "hits the overhead piece at 1.65")
file(WRITE "${segment}" "${segment_json}")

# A zone naming a template that does not exist.
string(JSON count LENGTH "${zone_json}" primarySegmentTemplates)
string(JSON broken SET "${zone_json}" primarySegmentTemplates ${count} "\"track/Glimmerton/NoSuchSegment\"")
file(WRITE "${zone}" "${broken}")
expect_refused("a missing template" "Zone_Glimmerton_Streets.json: primarySegmentTemplates[${count}]")
file(WRITE "${zone}" "${zone_json}")

# The game scene without its SegmentManager.
string(JSON roots LENGTH "${scene_json}" roots)
math(EXPR last "${roots} - 1")
set(broken "${scene_json}")
foreach(i RANGE ${last})
  string(JSON name GET "${scene_json}" roots ${i} name)
  if(name STREQUAL "Track")
    string(JSON broken REMOVE "${scene_json}" roots ${i})
  endif()
endforeach()
file(WRITE "${scene}" "${broken}")
expect_refused("no SegmentManager" "the game scene has no SegmentManager")

# No game scene at all.
file(REMOVE "${scene}")
expect_refused("no game scene" "the game scene (first in scenes/BuildSettings.json) is missing")

file(REMOVE_RECURSE "${WORK}")
if(failures)
  message(FATAL_ERROR "broken content got through:${failures}")
endif()
