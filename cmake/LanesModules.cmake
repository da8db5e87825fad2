# One static library per engine module (src/platform/<name>) and per game folder, so that a
# half-written module never breaks the build of the others and each test links only what it uses.

# lanes_library(<target> <folder> [DEPS ...])
function(lanes_library target folder)
  cmake_parse_arguments(L "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp)
  if(srcs)
    add_library(${target} STATIC ${srcs})
    target_link_libraries(${target} PUBLIC lanes_options ${L_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE lanes_options ${L_DEPS})
  endif()
endfunction()

# lanes_tests(<area> [DEPS ...]): every tests/<area>/*.cpp into one GoogleTest executable.
function(lanes_tests area)
  cmake_parse_arguments(T "" "" "DEPS" ${ARGN})
  string(REPLACE "/" "_" name "test_${area}")
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${area}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${T_DEPS} lanes_test_support GTest::gtest GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
                       WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
                       PROPERTIES ENVIRONMENT "LANES_ASSET_DIR=${CMAKE_SOURCE_DIR}/assets")
endfunction()
