/*
 * Keeps the achievement catalogue in one constant table and finds entries in it by name or id,
 * returning pointers that stay valid for the whole run, or null.
 */
#include "progress/Achievments.h"

#include <array>

namespace pepper {

namespace {
// A new constant in Achievments is found by the lookups only once it is listed here. Raise the
// array size with it: a size too large would add blank entries with id 0.
constexpr std::array<Achievment, 19> ALL = {
    Achievments::completeWorld1,       Achievments::completeWorld2,
    Achievments::completeWorld3,       Achievments::completeWorld4,
    Achievments::completeMedalsWorld1, Achievments::completeMedalsWorld2,
    Achievments::completeMedalsWorld3, Achievments::completeMedalsWorld4,
    Achievments::completeMedals90,     Achievments::completeMedals120,
    Achievments::homeScreen,           Achievments::bananaception,
    Achievments::bananaRodeo,          Achievments::bananaToy,
    Achievments::bananaDanse,          Achievments::bananaFlipper,
    Achievments::powerIsForNoobs,      Achievments::endlessScore1,
    Achievments::endlessWave1,
};
}  // namespace

std::span<const Achievment> Achievments::All() {
    return ALL;
}

const Achievment* Achievments::GetByName(std::string_view name) {
    for (const Achievment& a : ALL)
        if (a.name == name) return &a;
    return nullptr;
}

const Achievment* Achievments::GetById(int id) {
    for (const Achievment& a : ALL)
        if (a.id == id) return &a;
    return nullptr;
}

}  // namespace pepper
