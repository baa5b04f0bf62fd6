list(APPEND TEST_SOURCES ${HERE}/PepperSnapMainTest.cpp)
