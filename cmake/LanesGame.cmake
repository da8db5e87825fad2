# The framework and the game over the engine modules, for the desktop and the browser build alike.

# Everything the game may call.
add_library(platform INTERFACE)
target_link_libraries(platform INTERFACE platform_app)

# Framework (namespace Vellicor): knows the engine, not the game.
lanes_library(lanes_framework framework DEPS platform_scene platform_store platform_audio platform_animation
              platform_input platform_tween platform_ui platform_render)

# The game: one library over its folders, which call each other freely (the run manager reads the
# profile, the profile's save goes through the run's end, and so on).
set(LANES_GAME_FOLDERS game_flow track runner pickups challenges profile screens util)
set(game_sources)
foreach(folder ${LANES_GAME_FOLDERS})
  file(GLOB_RECURSE folder_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp)
  list(APPEND game_sources ${folder_sources})
endforeach()
add_library(lanes_game STATIC ${game_sources})
target_link_libraries(lanes_game PUBLIC lanes_framework platform_physics platform_particles)
