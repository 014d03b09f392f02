# The game folders form a directed graph, lowest first. A folder's target may link engine, kit and
# util targets and the game targets of folders below it, never one above: that is a configure error.
set(FISTFUL_GAME_LAYERS core progression player enemies gimmicks levelscripts flow screens)

# fistful_game_library(FOLDER [RECURSE] LINKS targets...): the target game_FOLDER from every .cpp in
# game/FOLDER (and its sub-folders with RECURSE), so a new file pair needs no list edit.
function(fistful_game_library folder)
  cmake_parse_arguments(G "RECURSE" "" "LINKS" ${ARGN})
  list(FIND FISTFUL_GAME_LAYERS ${folder} rank)
  if(rank EQUAL -1)
    message(FATAL_ERROR "game/${folder} is not a game layer; add it to FISTFUL_GAME_LAYERS in order")
  endif()
  foreach(dep IN LISTS G_LINKS)
    if(dep MATCHES "^game_(.+)$")
      list(FIND FISTFUL_GAME_LAYERS ${CMAKE_MATCH_1} dep_rank)
      if(NOT dep_rank LESS rank)
        message(FATAL_ERROR "game_${folder} links ${dep}, which is not below it (layers, lowest first: "
                            "${FISTFUL_GAME_LAYERS}); move the shared part down or call through an interface")
      endif()
    endif()
    if(NOT TARGET ${dep})
      message(FATAL_ERROR "game_${folder} links ${dep}, which is not defined before it")
    endif()
  endforeach()
  if(G_RECURSE)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  else()
    file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  endif()
  add_library(game_${folder} ${sources})
  target_include_directories(game_${folder} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(game_${folder} PUBLIC ${G_LINKS})
  set(FISTFUL_GAME_SOURCES ${sources} PARENT_SCOPE)
endfunction()
