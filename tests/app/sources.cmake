list(APPEND TEST_SOURCES ${HERE}/RunTest.cpp)
