# Everything comes from Debian packages installed by tools/install-deps.sh.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SDL2 REQUIRED)
find_package(box2d REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(spdlog REQUIRED)
find_package(fmt REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)

# Headers the game may see through the engine layer (value types only).
add_library(pepper_deps_public INTERFACE)
target_link_libraries(pepper_deps_public INTERFACE nlohmann_json::nlohmann_json fmt::fmt Threads::Threads)

# Backends: only src/platform links these.
add_library(pepper_deps_private INTERFACE)
target_link_libraries(pepper_deps_private INTERFACE SDL2::SDL2 PkgConfig::SDL2_IMAGE PkgConfig::SDL2_TTF
                      PkgConfig::IMGUI box2d::box2d spdlog::spdlog SQLite::SQLite3
                      PkgConfig::OPENAL PkgConfig::SNDFILE)
