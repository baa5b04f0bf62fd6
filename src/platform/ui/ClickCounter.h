#pragma once
// ClickCounter: a small demonstration component of the "Widgets" scene. It counts the times its
// operation Increment is called (a button's onClick names it) and shows the count in `label`,
// written as `format` with "{0}" replaced by the count.
//
// Content: {"type": "ClickCounter", "label": {"ref": "Panel/Count"}, "format": "Clicks: {0}"}

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace pepper {

template <class T>
class Fields;
class Text;

class ClickCounter : public Component {
public:
    static constexpr const char* TYPE_NAME = "ClickCounter";
    static void Reflect(Fields<ClickCounter>& f);

    Ref<Text> label;
    std::string format = "Clicks: {0}";
    int count = 0;

    void Increment();
    void Start() override { Show(); }

private:
    void Show();
};

}  // namespace pepper
