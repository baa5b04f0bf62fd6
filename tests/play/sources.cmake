list(APPEND TEST_SOURCES ${HERE}/LevelTest.cpp ${HERE}/LevelRunTest.cpp ${HERE}/PortalTest.cpp ${HERE}/GameStateTest.cpp ${HERE}/BotRunTest.cpp ${HERE}/ScoreTest.cpp)
