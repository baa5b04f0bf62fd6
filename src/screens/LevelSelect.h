#pragma once
// Starts any scene from a button configured in content (the endless page passes level0).

#include <string>

#include "platform/core/Component.h"

namespace pepper {

template <class T>
class Fields;

class LevelSelect : public Component {
public:
    static constexpr const char* TYPE_NAME = "LevelSelect";
    static void Reflect(Fields<LevelSelect>&) {}
    /// True when the loading curtain took the request.
    static bool LoadLevel(const std::string& sceneName);
};

}  // namespace pepper
