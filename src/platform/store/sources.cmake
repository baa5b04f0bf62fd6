list(APPEND PLATFORM_SOURCES ${HERE}/MemoryPreferenceStore.cpp ${HERE}/SqlitePreferenceStore.cpp
     ${HERE}/Preferences.cpp ${HERE}/DataDirectory.cpp)
