list(APPEND TEST_SOURCES ${HERE}/AudioSystemTest.cpp ${HERE}/AudioBankTest.cpp ${HERE}/AudioLoopbackTest.cpp
     ${HERE}/AudioModuleTest.cpp)
