#pragma once
// Outline: a Shadow drawn in eight directions around the graphic (the four diagonals and the
// four sides at |effectDistance|), which reads as an even outline on text and sprites.
//
// Content: {"type": "Outline", "effectColor": "#2b1b30", "effectDistance": [3, 3]}

#include "platform/ui/Shadow.h"

namespace pepper {

class Outline : public Shadow {
public:
    static constexpr const char* TYPE_NAME = "Outline";
    static void Reflect(Fields<Outline>& f);

    void ModifyMesh(UiMesh& mesh, UiMesh& scratch) const override;
};

}  // namespace pepper
