#pragma once
// Base of scene objects and components, and the weak handle `Ref<T>` that reads null once its
// target is destroyed.

#include <cstdint>
#include <memory>
#include <type_traits>

namespace pepper {

class EngineObject {
public:
    /// The shared cell every `Ref` to this object points at; `target` is cleared on destruction.
    struct Handle {
        EngineObject* target;
    };

    EngineObject() : handle_(std::make_shared<Handle>(Handle{this})) {}
    EngineObject(const EngineObject&) = delete;
    EngineObject& operator=(const EngineObject&) = delete;
    virtual ~EngineObject() { handle_->target = nullptr; }

    const std::shared_ptr<Handle>& handle() const { return handle_; }
    /// True while some `Ref` other than the object itself points at it (used to release templates).
    bool IsReferenced() const { return handle_.use_count() > 1; }

private:
    std::shared_ptr<Handle> handle_;
};

/// Weak handle to a scene object or component: null once the target has been destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : handle_(p ? static_cast<const EngineObject*>(p)->handle() : nullptr) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : Ref(o.get()) {}

    T* get() const { return handle_ && handle_->target ? static_cast<T*>(handle_->target) : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { handle_.reset(); }

private:
    std::shared_ptr<EngineObject::Handle> handle_;
};

}  // namespace pepper
