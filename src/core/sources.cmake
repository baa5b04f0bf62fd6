list(APPEND GAME_SOURCES ${HERE}/GameComponents.cpp)
