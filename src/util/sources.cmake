list(APPEND GAME_SOURCES ${HERE}/DateTimeExtensions.cpp)
