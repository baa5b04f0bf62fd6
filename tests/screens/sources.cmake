list(APPEND TEST_SOURCES ${HERE}/LoadingScreenTest.cpp)
