/*
 * Answers lookups between sound ids, names and paths from one constant table built from the
 * PEPPER_SOUNDS list. The id is the table index, so GetPath and GetName go straight to a row
 * through Find, while Parse scans the names.
 */
#include "fx/Sounds.h"

#include <array>

namespace pepper {

namespace {

struct SoundInfo {
    std::string_view name;
    PathAttribute attribute;
};

// The list that makes the enumeration also makes these rows, in the same order, which is why row i
// belongs to id i.
constexpr std::array<SoundInfo, SOUND_COUNT> SOUND_INFO{{
#define PEPPER_SOUND_INFO(member, path) {#member, {path}},
    PEPPER_SOUNDS(PEPPER_SOUND_INFO)
#undef PEPPER_SOUND_INFO
}};

const SoundInfo* Find(Sounds sound) {
    // An enumeration value can come from a cast of any int, so -1 or SOUND_COUNT must give null
    // here instead of reading outside the table.
    const int i = static_cast<int>(sound);
    return i >= 0 && i < SOUND_COUNT ? &SOUND_INFO[static_cast<size_t>(i)] : nullptr;
}

}  // namespace

std::string_view SoundExtensions::GetPath(Sounds sound) {
    const SoundInfo* info = Find(sound);
    return info ? info->attribute.path : std::string_view{};
}

std::string_view SoundExtensions::GetName(Sounds sound) {
    const SoundInfo* info = Find(sound);
    return info ? info->name : std::string_view{};
}

std::optional<Sounds> SoundExtensions::Parse(std::string_view name) {
    for (int i = 0; i < SOUND_COUNT; ++i)
        if (SOUND_INFO[static_cast<size_t>(i)].name == name) return static_cast<Sounds>(i);
    return std::nullopt;
}

}  // namespace pepper
