list(APPEND TEST_SOURCES ${HERE}/LevelsTest.cpp ${HERE}/MenuFlowTest.cpp ${HERE}/LoadingScreenTest.cpp ${HERE}/VictoryTest.cpp)
