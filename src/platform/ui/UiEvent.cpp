/*
 * Fires an event in two stages: messages to the objects named in content, then callbacks added by
 * code.
 */
#include "platform/ui/UiEvent.h"

#include "platform/core/SceneObject.h"
#include "platform/log/Log.h"

namespace pepper {

void UiCall::Reflect(RecordFields<UiCall>& f) {
    f.Field("target", &UiCall::target).Field("method", &UiCall::method);
}

// Numbers are not reused after a removal, so an old one cannot remove a later listener.
int UiEvent::AddListener(std::function<void()> listener) {
    listeners_.push_back({nextId_, std::move(listener)});
    return nextId_++;
}

void UiEvent::RemoveListener(int id) {
    std::erase_if(listeners_, [&](const Listener& l) { return l.id == id; });
}

void UiEvent::RemoveAllListeners() {
    listeners_.clear();
}

void UiEvent::Invoke() {
    // Copies: a call may destroy the widget that owns this event, or change its listeners.
    const std::vector<UiCall> declared = calls;
    const std::vector<Listener> listeners = listeners_;
    for (const UiCall& c : declared) {
        SceneObject* target = c.target.get();
        // A null target is skipped silently; the warning is for a target where nothing took the
        // message.
        if (!target) continue;
        if (target->SendMessage(c.method) == 0)
            Log::Warning("No component of '" + target->name + "' has an operation '" + c.method + "'");
    }
    // A listener removed by an earlier one is still called this time, because the copy holds it.
    for (const Listener& l : listeners)
        if (l.call) l.call();
}

}  // namespace pepper
