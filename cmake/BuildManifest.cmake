# Writes the build manifest (branch, commit, build number) that the game shows as its build
# version. Re-run at every build so that a new commit is picked up without reconfiguring.
set(LANES_MANIFEST_OUT ${CMAKE_BINARY_DIR}/generated/BuildManifest.json)
add_custom_target(build_manifest ALL
  COMMAND ${CMAKE_COMMAND} -DSRC=${CMAKE_SOURCE_DIR} -DOUT=${LANES_MANIFEST_OUT}
          -P ${CMAKE_SOURCE_DIR}/cmake/WriteManifest.cmake
  BYPRODUCTS ${LANES_MANIFEST_OUT}
  COMMENT "Writing build manifest")
