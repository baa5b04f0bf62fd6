list(APPEND TEST_SOURCES ${HERE}/SaveTest.cpp ${HERE}/ProgressionTest.cpp ${HERE}/SaveDurabilityTest.cpp)
