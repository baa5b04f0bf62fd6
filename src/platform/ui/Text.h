#pragma once
// Text: a graphic showing a string in one of the bundled fonts (FontLibrary), with rich-text
// tags (<color=#RRGGBBAA>, <b>, <i>, <size=N>; see RichText) unless `richText` is off. The lines
// are placed in the rectangle by `alignment`; with `wrap` they break between words at the
// rectangle's width, otherwise they run past it. A colour tag sets a run's colour; the text's
// own alpha still fades every run.
//
// Content: {"type": "Text", "text": "Clicks: <b>0</b>", "font": "title", "fontSize": 48,
//           "color": "#ffffff", "alignment": "MiddleCenter", "wrap": false, "lineSpacing": 1,
//           "bold": false, "italic": false, "richText": true, "raycastTarget": false}

#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextAnchor.h"
#include "platform/ui/TextLayout.h"

namespace pepper {

template <class T>
class Fields;

class Text : public Graphic {
public:
    static constexpr const char* TYPE_NAME = "Text";
    static void Reflect(Fields<Text>& f);

    std::string text;
    /// A face of assets/fonts/fonts.json ("title", "body"); empty: the default face.
    std::string font;
    /// Canvas units per em.
    int fontSize = 32;
    bool bold = false;
    bool italic = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = false;
    float lineSpacing = 1;
    bool richText = true;

    /// Width of the widest line with no wrapping, canvas units.
    float preferredWidth() const;
    /// Height of all lines, wrapped at the rectangle's width when `wrap` is on.
    float preferredHeight() const;
    /// The current lines and pieces (wrapped as drawn).
    const TextLayoutResult& layout() const;

    void PopulateMesh(UiMesh& mesh, const UiDrawInfo& info) override;

private:
    struct LayoutKey {
        std::string text, font;
        int fontSize = 0;
        bool bold = false, italic = false, richText = true;
        float maxWidth = 0, lineSpacing = 1, scale = 1;
        bool operator==(const LayoutKey&) const = default;
    };
    struct CachedLayout {
        LayoutKey key;
        TextLayoutResult result;
        bool valid = false;
    };
    const TextLayoutResult& LayoutFor(float maxWidth, float scale, CachedLayout& cache) const;
    float CanvasScale() const;

    // The layout as drawn (wrapped at the rectangle's width) and the unwrapped one that the
    // preferred width measures; each is redone only when what it depends on changes.
    mutable CachedLayout drawn_, unwrapped_;
};

}  // namespace pepper
