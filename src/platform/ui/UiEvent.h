#pragma once
// UiEvent: what a widget calls when something happens to it (a button's click). Content
// declares calls to named operations on objects of the same file, each made with SendMessage
// (so it reaches every enabled component of the target declaring that operation); code adds
// listeners. Invoke calls the content's calls first, then the listeners, in the order added.
//
// Content: "onClick": [{"target": {"ref": "Panel/Counter"}, "method": "Increment"}]

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Fields.h"
#include "platform/core/Object.h"

namespace pepper {

class SceneObject;

struct UiCall {
    Ref<SceneObject> target;
    std::string method;
    static void Reflect(RecordFields<UiCall>& f);
};

class UiEvent {
public:
    /// Calls declared in content.
    std::vector<UiCall> calls;

    /// Adds a listener; the number returned removes it.
    int AddListener(std::function<void()> listener);
    void RemoveListener(int id);
    /// Removes the listeners added by code (not the content's calls).
    void RemoveAllListeners();
    size_t listenerCount() const { return listeners_.size(); }
    /// Calls everything; a listener may add or remove listeners (that takes effect next time).
    void Invoke();

private:
    struct Listener {
        int id;
        std::function<void()> call;
    };
    std::vector<Listener> listeners_;
    int nextId_ = 1;
};

/// A UiEvent in content is its list of calls; copies take the calls, not the listeners.
template <>
struct FieldCodec<UiEvent> {
    static void Read(const nlohmann::json& j, UiEvent& v, LoadContext& ctx) {
        FieldCodec<std::vector<UiCall>>::Read(j, v.calls, ctx);
    }
    static void Copy(const UiEvent& from, UiEvent& to, CopyContext& ctx) {
        FieldCodec<std::vector<UiCall>>::Copy(from.calls, to.calls, ctx);
    }
};

}  // namespace pepper
