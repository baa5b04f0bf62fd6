list(APPEND PLATFORM_SOURCES ${HERE}/SandboxComponents.cpp)
