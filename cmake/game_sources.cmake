# SPDX-License-Identifier: MIT
# The folders of the game's library, in one place for every build that
# compiles the game's sources: the library itself and the fuzz targets
# (tests/fuzz), which build them again with their own flags.  The program's
# own main() (src/app) is not among them.
#   quorv_game_sources(OUT-VARIABLE SOURCE-ROOT)
set(QUORV_GAME_FOLDERS platform game screens board play lightbar computer)

function(quorv_game_sources out root)
  set(globs)
  foreach(folder ${QUORV_GAME_FOLDERS})
    list(APPEND globs ${root}/src/${folder}/*.cpp)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${globs})
  set(${out} ${sources} PARENT_SCOPE)
endfunction()
