#pragma once
// Content fields that name a sound id: written as the member's name ("musicLv01") or its number.
// Any other value is a content error naming the file and the place.

#include "fx/Sounds.h"
#include "platform/core/Fields.h"

namespace pepper {

template <>
struct FieldCodec<Sounds> {
    static void Read(const nlohmann::json& j, Sounds& v, LoadContext& ctx) {
        if (j.is_number_integer()) {
            const int i = j.get<int>();
            if (i < 0 || i >= SOUND_COUNT) ctx.Fail("sound id out of range");
            v = static_cast<Sounds>(i);
            return;
        }
        if (!j.is_string()) ctx.Fail("expected a sound id name");
        const auto id = SoundExtensions::Parse(j.get<std::string>());
        if (!id) ctx.Fail("unknown sound id '" + j.get<std::string>() + "'");
        v = *id;
    }
    static void Copy(const Sounds& from, Sounds& to, CopyContext&) { to = from; }
};

}  // namespace pepper
