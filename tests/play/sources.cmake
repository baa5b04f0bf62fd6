list(APPEND TEST_SOURCES ${HERE}/GameStateTest.cpp ${HERE}/LevelTest.cpp ${HERE}/LevelRunTest.cpp ${HERE}/PortalTest.cpp)
