list(APPEND TEST_SOURCES ${HERE}/PreferenceStoreTest.cpp ${HERE}/SqlitePreferenceStoreTest.cpp
     ${HERE}/DataDirectoryTest.cpp)
