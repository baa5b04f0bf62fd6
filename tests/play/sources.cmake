list(APPEND TEST_SOURCES ${HERE}/LevelTest.cpp ${HERE}/LevelRunTest.cpp)
