list(APPEND TEST_SOURCES ${HERE}/LevelTest.cpp)
