list(APPEND TEST_SOURCES ${HERE}/VectorExtensionsTest.cpp ${HERE}/CollectionExtensionsTest.cpp
     ${HERE}/DateTimeExtensionsTest.cpp)
