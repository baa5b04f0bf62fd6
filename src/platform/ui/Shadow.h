#pragma once
// Shadow: draws a copy of the graphic on the same object behind it, moved by `effectDistance`
// (canvas units, y up: (2, -2) falls to the lower right) and coloured `effectColor` (times the
// graphic's alpha with `useGraphicAlpha`). Effects on one object apply in component order, each
// to what the ones before it produced.
//
// Content: {"type": "Shadow", "effectColor": "#00000080", "effectDistance": [2, -2]}

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace pepper {

template <class T>
class Fields;
class UiMesh;

class Shadow : public Component {
public:
    static constexpr const char* TYPE_NAME = "Shadow";
    static void Reflect(Fields<Shadow>& f);

    Color effectColor{0, 0, 0, 0.5f};
    Vec2 effectDistance{1, -1};
    bool useGraphicAlpha = true;

    /// Rewrites `mesh` with the effect's copies before the original; `scratch` is working room.
    virtual void ModifyMesh(UiMesh& mesh, UiMesh& scratch) const;

protected:
    /// Appends `from` to `to`, moved by `offset`; with `recolor` every vertex takes effectColor.
    void AppendCopy(const UiMesh& from, UiMesh& to, Vec2 offset, bool recolor) const;
};

}  // namespace pepper
