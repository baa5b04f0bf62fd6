list(APPEND BENCH_SOURCES ${HERE}/CoreBench.cpp)
