/*
 * Increment raises the count even without a label; Show, also run at Start, writes it into the
 * label if there is one.
 */
#include "platform/ui/ClickCounter.h"

#include "platform/core/Fields.h"
#include "platform/ui/Text.h"

namespace pepper {

void ClickCounter::Reflect(Fields<ClickCounter>& f) {
    f.Field("label", &ClickCounter::label)
        .Field("format", &ClickCounter::format)
        .Field("count", &ClickCounter::count, Range::Finite())
        .Method("Increment", &ClickCounter::Increment);
}

void ClickCounter::Increment() {
    ++count;
    Show();
}

void ClickCounter::Show() {
    Text* t = label.get();
    if (!t) return;
    std::string s = format;
    const std::string n = std::to_string(count);
    // The search resumes after the inserted digits: "Clicks: {0}" with 12 becomes "Clicks: 12".
    for (size_t at = s.find("{0}"); at != std::string::npos; at = s.find("{0}", at + n.size()))
        s.replace(at, 3, n);
    t->text = s;
}

}  // namespace pepper
