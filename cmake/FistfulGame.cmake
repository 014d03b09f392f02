# The game folders (game/flow, game/progression, game/player, game/enemies) link into each other, and
# need the engine libraries and the kit. Until every one of them exists the game folders are skipped
# so the rest of the tree keeps building.
set(FISTFUL_GAME_NEEDS engine_assets engine_render engine_ui engine_audio engine_services kit util)
set(FISTFUL_GAME_READY TRUE)
foreach(target IN LISTS FISTFUL_GAME_NEEDS)
  if(NOT TARGET ${target})
    set(FISTFUL_GAME_READY FALSE)
    list(APPEND FISTFUL_GAME_MISSING ${target})
  endif()
endforeach()
