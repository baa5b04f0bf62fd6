list(APPEND BENCH_SOURCES ${HERE}/CoreBench.cpp)
list(APPEND BENCH_SOURCES ${HERE}/RenderBench.cpp)
list(APPEND BENCH_SOURCES ${HERE}/PhysicsBench.cpp)
list(APPEND BENCH_SOURCES ${HERE}/AudioBench.cpp)
