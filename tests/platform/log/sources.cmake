list(APPEND TEST_SOURCES ${HERE}/LogTest.cpp)
