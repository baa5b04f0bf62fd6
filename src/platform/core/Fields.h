#pragma once
// Declaring a component's content fields and registering it by name.
//
//   class Mover : public Component {
//   public:
//       static constexpr const char* TYPE_NAME = "Mover";
//       static void Reflect(Fields<Mover>& f) { f.Field("speed", &Mover::speed); }
//       float speed = 1;
//   };
//   Register<Mover>();   // once, at start-up
//
// A field is read from content by its codec (FieldCodec<T>::Read) and copied by Instantiate with
// FieldCodec<T>::Copy, which remaps references into the copied tree.
//
// Ranges. Every field that holds numbers states the values it accepts, as the third argument of
// `Field` / `Property` (leaving it out does not compile for such a field):
//
//   f.Field("radius", &Bumper::radius, Range::Positive(Range::WORLD_SIZE))
//    .Field("lives", &Bumper::lives, Range::Count(99))
//    .Field("offset", &Bumper::offset, Range::Position());   // each of x, y (and z)
//
// The range applies to every number in the value: a scalar, each coordinate of a vector, each
// entry of a list. A number is checked before it is converted, so 1e300 read into an int is a
// content error, not an overflow; an int field also rejects fractions. Non-finite numbers never
// pass. Lists hold at most MAX_LIST_LENGTH entries. A reference field may be `Required()`: then
// null (or a reference that is missing) is an error where the object cannot work without it.

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/ContentError.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"

namespace pepper {

class SceneObject;
class Transform;

/// The numbers a content field accepts (see the top of this file).
struct Range {
    /// Coordinates in world units: far past any arena, well inside what Box2D's floats handle.
    static constexpr double WORLD_EXTENT = 1e5;
    /// Sizes and radii in world units.
    static constexpr double WORLD_SIZE = 1e4;

    double min = -WORLD_EXTENT;
    double max = WORLD_EXTENT;
    bool aboveMin = false;          // min itself is excluded (sizes, masses: "> 0")
    bool nonZero = false;           // 0 is excluded (scales may be negative, never zero)
    const char* meaning = nullptr;  // shown in the message, e.g. "a size"

    static constexpr Range Between(double lo, double hi) { return {lo, hi}; }
    /// (0, hi]: sizes, radii, masses, durations that must pass.
    static constexpr Range Positive(double hi) { return {0, hi, true}; }
    /// [0, hi]: drags, delays, widths that may vanish.
    static constexpr Range NonNegative(double hi) { return {0, hi}; }
    /// [0, hi] for counts of things the engine allocates (vertices, particles).
    static constexpr Range Count(double hi) { return {0, hi}; }
    /// [0, 1].
    static constexpr Range Fraction() { return {0, 1}; }
    /// A position or offset in world (or canvas) units.
    static constexpr Range Position() { return {-WORLD_EXTENT, WORLD_EXTENT}; }
    /// Degrees.
    static constexpr Range Angle() { return {-36000, 36000}; }
    /// A scale factor: mirrored is allowed, flat is not.
    static constexpr Range Scale() { return {-1000, 1000, false, true}; }
    /// Anything finite and not absurd; what a number read outside any field is held to.
    static constexpr Range Finite() { return {-1e9, 1e9}; }

    bool Contains(double v) const {
        return v == v && v >= min && v <= max && !(aboveMin && v == min) && !(nonZero && v == 0);
    }
    /// "expected a number > 0 and <= 10000" style text.
    std::string Describe() const;
};

/// Marks a reference field that must name an object.
struct Required {};

/// Resolves what a content file refers to while it is read, and reports its errors.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    /// The file being read, as the error messages name it.
    virtual const std::string& file() const = 0;
    /// An object of the same file by path; null if absent.
    virtual SceneObject* ResolvePath(const std::string& path) = 0;
    /// A template's root by resource path (loads it); throws ContentError if absent.
    virtual SceneObject* LoadTemplate(const std::string& resourcePath) = 0;
    /// JSON pointer of the value being read ("/objects/0/components/1/speed").
    std::string place;
    /// The range of the field being read; numbers outside any field keep to Range::Finite().
    Range range = Range::Finite();
    /// The reference field being read must not be null.
    bool required = false;
    [[noreturn]] void Fail(const std::string& what) const { throw ContentError(file(), place, what); }
};

/// Sets the field's range (and whether it is required) while its value is read.
class FieldScope {
public:
    FieldScope(LoadContext& ctx, Range range, bool required = false)
        : ctx_(ctx), range_(ctx.range), required_(ctx.required) {
        ctx.range = range;
        ctx.required = required;
    }
    ~FieldScope() {
        ctx_.range = range_;
        ctx_.required = required_;
    }
    FieldScope(const FieldScope&) = delete;
    FieldScope& operator=(const FieldScope&) = delete;

private:
    LoadContext& ctx_;
    Range range_;
    bool required_;
};

/// Lists in content hold at most this many entries.
constexpr size_t MAX_LIST_LENGTH = 10000;

/// A number within `ctx.range`, else a content error at `ctx.place`.
double ReadNumber(const nlohmann::json& j, LoadContext& ctx);
/// ReadNumber for an integer type: the number must also be whole and fit T.
template <class T>
T ReadInteger(const nlohmann::json& j, LoadContext& ctx) {
    const double d = ReadNumber(j, ctx);
    if (std::trunc(d) != d) ctx.Fail("expected a whole number");
    // T's max + 1 is a power of two, so exact as a double: the cast below is always defined.
    const double lowest = static_cast<double>(std::numeric_limits<T>::lowest());
    const double past = static_cast<double>(std::numeric_limits<T>::max()) + 1.0;
    if (!(d >= lowest && d < past)) ctx.Fail("the number does not fit this field");
    return static_cast<T>(d);
}

/// Maps originals to copies while Instantiate copies a tree.
class CopyContext {
public:
    std::unordered_map<const EngineObject*, EngineObject*> map;
    template <class T>
    T* Remap(T* original) const {
        if (!original) return nullptr;
        auto it = map.find(original);
        return it == map.end() ? original : static_cast<T*>(it->second);
    }
};

template <class T, class Enable = void>
struct FieldCodec {
    static_assert(sizeof(T) == 0, "no FieldCodec for this field type");
};

/// Codecs whose values hold numbers say so with NEEDS_RANGE: their fields must state a range.
template <class T>
constexpr bool NeedsRange() {
    if constexpr (requires { FieldCodec<T>::NEEDS_RANGE; })
        return FieldCodec<T>::NEEDS_RANGE;
    else
        return false;
}

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static constexpr bool NEEDS_RANGE = true;
    static void Read(const nlohmann::json& j, T& v, LoadContext& ctx) {
        if constexpr (std::is_integral_v<T>)
            v = ReadInteger<T>(j, ctx);
        else
            v = static_cast<T>(ReadNumber(j, ctx));
    }
    static void Copy(const T& from, T& to, CopyContext&) { to = from; }
};
template <>
struct FieldCodec<bool> {
    static void Read(const nlohmann::json& j, bool& v, LoadContext& ctx) {
        if (!j.is_boolean()) ctx.Fail("expected true or false");
        v = j.get<bool>();
    }
    static void Copy(const bool& from, bool& to, CopyContext&) { to = from; }
};
/// An enum without names is read as its integer value, which the field's range bounds.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr bool NEEDS_RANGE = true;
    static void Read(const nlohmann::json& j, E& v, LoadContext& ctx) {
        if (!j.is_number_integer()) ctx.Fail("expected an integer");
        v = static_cast<E>(ReadInteger<int>(j, ctx));
    }
    static void Copy(const E& from, E& to, CopyContext&) { to = from; }
};
template <>
struct FieldCodec<std::string> {
    static void Read(const nlohmann::json& j, std::string& v, LoadContext& ctx) {
        if (!j.is_string()) ctx.Fail("expected a text");
        v = j.get<std::string>();
    }
    static void Copy(const std::string& from, std::string& to, CopyContext&) { to = from; }
};

/// Reads an enum written as one of `names` (case as listed) or as its integer value.
template <class E, size_t N>
void ReadNamedEnum(const nlohmann::json& j, E& v, LoadContext& ctx,
                   const std::pair<const char*, E> (&names)[N]) {
    if (j.is_number_integer()) {
        FieldScope scope(ctx, Range::Between(0, static_cast<double>(N) - 1));
        v = static_cast<E>(ReadInteger<int>(j, ctx));
        return;
    }
    if (!j.is_string()) ctx.Fail("expected a name");
    const std::string s = j.get<std::string>();
    for (const auto& [name, value] : names)
        if (s == name) {
            v = value;
            return;
        }
    std::string known;
    for (const auto& [name, value] : names) known += (known.empty() ? "" : ", ") + std::string(name);
    ctx.Fail("unknown value '" + s + "' (expected one of: " + known + ")");
}

#define PEPPER_NAMED_ENUM_CODEC(Type, ...)                                         \
    template <>                                                                    \
    struct FieldCodec<Type> {                                                      \
        static void Read(const nlohmann::json& j, Type& v, LoadContext& ctx) {     \
            static constexpr std::pair<const char*, Type> NAMES[] = {__VA_ARGS__}; \
            ReadNamedEnum(j, v, ctx, NAMES);                                       \
        }                                                                          \
        static void Copy(const Type& from, Type& to, CopyContext&) { to = from; }  \
    };

/// Reads [x, y] / [x, y, z] / [r, g, b, a] arrays of numbers, each within `ctx.range`.
void ReadNumbers(const nlohmann::json& j, float* out, size_t minCount, size_t maxCount, LoadContext& ctx);

template <>
struct FieldCodec<Vec2> {
    static constexpr bool NEEDS_RANGE = true;
    static void Read(const nlohmann::json& j, Vec2& v, LoadContext& ctx) { ReadNumbers(j, &v.x, 2, 2, ctx); }
    static void Copy(const Vec2& from, Vec2& to, CopyContext&) { to = from; }
};
template <>
struct FieldCodec<Vec3> {
    static constexpr bool NEEDS_RANGE = true;
    static void Read(const nlohmann::json& j, Vec3& v, LoadContext& ctx) {
        float f[3] = {0, 0, 0};
        ReadNumbers(j, f, 2, 3, ctx);
        v = {f[0], f[1], f[2]};
    }
    static void Copy(const Vec3& from, Vec3& to, CopyContext&) { to = from; }
};
/// Colours: [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldCodec<Color> {
    static void Read(const nlohmann::json& j, Color& v, LoadContext& ctx);
    static void Copy(const Color& from, Color& to, CopyContext&) { to = from; }
};
/// Rectangles: [x, y, width, height].
template <>
struct FieldCodec<Rect> {
    static constexpr bool NEEDS_RANGE = true;
    static void Read(const nlohmann::json& j, Rect& v, LoadContext& ctx) { ReadNumbers(j, &v.x, 4, 4, ctx); }
    static void Copy(const Rect& from, Rect& to, CopyContext&) { to = from; }
};
/// Rotations: a number (z degrees) or [x, y, z] Euler degrees.
template <>
struct FieldCodec<Quat> {
    static void Read(const nlohmann::json& j, Quat& v, LoadContext& ctx);
    static void Copy(const Quat& from, Quat& to, CopyContext&) { to = from; }
};

namespace detail {
/// Resolves {"ref": "path"} (same file) or {"template": "resource/path"} to an object.
SceneObject* ResolveObjectRef(const nlohmann::json& j, LoadContext& ctx);
}  // namespace detail

/// References to objects or components: {"ref": "Path/In/File"} or {"template": "Prefabs/X"};
/// null is allowed unless the field is Required(). A component reference takes the first
/// component of that type on the object.
template <class T>
struct FieldCodec<Ref<T>> {
    static void Read(const nlohmann::json& j, Ref<T>& v, LoadContext& ctx) {
        if (j.is_null()) {
            if (ctx.required) ctx.Fail("this reference is required: the object cannot work without it");
            v = nullptr;
            return;
        }
        SceneObject* o = detail::ResolveObjectRef(j, ctx);
        if constexpr (std::is_same_v<T, SceneObject>) {
            v = o;
        } else {
            T* c = o->GetComponent<T>();
            if (!c) ctx.Fail("the referenced object has no component of the field's type");
            v = c;
        }
    }
    static void Copy(const Ref<T>& from, Ref<T>& to, CopyContext& ctx) { to = ctx.Remap(from.get()); }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static constexpr bool NEEDS_RANGE = NeedsRange<T>();
    static void Read(const nlohmann::json& j, std::vector<T>& v, LoadContext& ctx) {
        if (!j.is_array()) ctx.Fail("expected a list");
        if (j.size() > MAX_LIST_LENGTH)
            ctx.Fail("a list of " + std::to_string(j.size()) + " entries (at most " +
                     std::to_string(MAX_LIST_LENGTH) + ")");
        v.clear();
        v.resize(j.size());
        std::string base = ctx.place;
        for (size_t i = 0; i < j.size(); ++i) {
            ctx.place = base + "/" + std::to_string(i);
            FieldCodec<T>::Read(j[i], v[i], ctx);
        }
        ctx.place = base;
    }
    static void Copy(const std::vector<T>& from, std::vector<T>& to, CopyContext& ctx) {
        to.resize(from.size());
        for (size_t i = 0; i < from.size(); ++i) FieldCodec<T>::Copy(from[i], to[i], ctx);
    }
};

/// A plain record (struct) with its own fields: `static void Reflect(RecordFields<R>&)`.
template <class R>
class RecordFields {
public:
    struct Entry {
        std::string name;
        std::function<void(R&, const nlohmann::json&, LoadContext&)> read;
        std::function<void(const R&, R&, CopyContext&)> copy;
    };
    template <class F>
    RecordFields& Field(const char* name, F R::*member) {
        static_assert(!NeedsRange<F>(),
                      "a field that holds numbers states its range: Field(name, member, Range::...)");
        return Field(name, member, Range::Finite());
    }
    template <class F>
    RecordFields& Field(const char* name, F R::*member, Required) {
        return Add(name, member, Range::Finite(), true);
    }
    template <class F>
    RecordFields& Field(const char* name, F R::*member, Range range) {
        return Add(name, member, range, false);
    }
    std::vector<Entry> entries;

private:
    template <class F>
    RecordFields& Add(const char* name, F R::*member, Range range, bool required) {
        entries.push_back(
            {name,
             [member, range, required](R& r, const nlohmann::json& j, LoadContext& c) {
                 FieldScope scope(c, range, required);
                 FieldCodec<F>::Read(j, r.*member, c);
             },
             [member](const R& a, R& b, CopyContext& c) { FieldCodec<F>::Copy(a.*member, b.*member, c); }});
        return *this;
    }

public:
    static const RecordFields& Get() {
        static const RecordFields fields = [] {
            RecordFields f;
            R::Reflect(f);
            return f;
        }();
        return fields;
    }
};

template <class R>
concept ReflectedRecord = requires(RecordFields<R>& f) {
    R::Reflect(f);
};

template <ReflectedRecord R>
struct FieldCodec<R> {
    static void Read(const nlohmann::json& j, R& v, LoadContext& ctx) {
        if (!j.is_object()) ctx.Fail("expected an object");
        const auto& fields = RecordFields<R>::Get();
        std::string base = ctx.place;
        for (auto it = j.begin(); it != j.end(); ++it) {
            ctx.place = base + "/" + it.key();
            auto f = std::find_if(fields.entries.begin(), fields.entries.end(),
                                  [&](const auto& e) { return e.name == it.key(); });
            if (f == fields.entries.end()) ctx.Fail("unknown field '" + it.key() + "'");
            f->read(v, it.value(), ctx);
        }
        ctx.place = base;
    }
    static void Copy(const R& from, R& to, CopyContext& ctx) {
        for (const auto& e : RecordFields<R>::Get().entries) e.copy(from, to, ctx);
    }
};

/// The field list a component type declares in its `Reflect`.
template <class T>
class Fields {
public:
    explicit Fields(ComponentType& type) : type_(type) {}
    template <class F, class Owner>
    Fields& Field(const char* name, F Owner::*member) {
        static_assert(!NeedsRange<F>(),
                      "a field that holds numbers states its range: Field(name, member, Range::...)");
        return Field(name, member, Range::Finite());
    }
    template <class F, class Owner>
    Fields& Field(const char* name, F Owner::*member, Required) {
        return Add(name, member, Range::Finite(), true);
    }
    template <class F, class Owner>
    Fields& Field(const char* name, F Owner::*member, Range range) {
        return Add(name, member, range, false);
    }
    /// A field read and copied through accessors (for values kept private or derived).
    template <class F>
    Fields& Property(const char* name, F (*get)(const T&), void (*set)(T&, const F&)) {
        static_assert(!NeedsRange<F>(),
                      "a field that holds numbers states its range: Property(..., Range::...)");
        return Property(name, get, set, Range::Finite());
    }
    template <class F>
    Fields& Property(const char* name, F (*get)(const T&), void (*set)(T&, const F&), Range range) {
        type_.fields.push_back({name,
                                [get, set, range](Component& c, const nlohmann::json& j, LoadContext& ctx) {
                                    FieldScope scope(ctx, range);
                                    F v = get(static_cast<T&>(c));
                                    FieldCodec<F>::Read(j, v, ctx);
                                    set(static_cast<T&>(c), v);
                                },
                                [get, set](const Component& a, Component& b, CopyContext& ctx) {
                                    F v{};
                                    FieldCodec<F>::Copy(get(static_cast<const T&>(a)), v, ctx);
                                    set(static_cast<T&>(b), v);
                                }});
        return *this;
    }
    /// At most one object of a scene may carry this type (a level's root component, say).
    Fields& OnePerScene() {
        type_.onePerScene = true;
        return *this;
    }

private:
    template <class F, class Owner>
    Fields& Add(const char* name, F Owner::*member, Range range, bool required) {
        static_assert(std::is_base_of_v<Owner, T>);
        type_.fields.push_back(
            {name,
             [member, range, required](Component& c, const nlohmann::json& j, LoadContext& ctx) {
                 FieldScope scope(ctx, range, required);
                 FieldCodec<F>::Read(j, static_cast<T&>(c).*member, ctx);
             },
             [member](const Component& a, Component& b, CopyContext& ctx) {
                 FieldCodec<F>::Copy(static_cast<const T&>(a).*member, static_cast<T&>(b).*member, ctx);
             }});
        return *this;
    }

public:
    /// An operation that content may call by name (animation events, SendMessage).
    template <class Owner>
    Fields& Method(const char* name, void (Owner::*method)()) {
        static_assert(std::is_base_of_v<Owner, T>);
        type_.methods.push_back({name, [method](Component& c) { (static_cast<T&>(c).*method)(); }});
        return *this;
    }
    /// Inherit the fields of a registered base component type.
    template <class B>
    Fields& Base() {
        static_assert(std::is_base_of_v<B, T>);
        type_.base = &ComponentRegistry::TypeOf<B>();
        return *this;
    }

private:
    ComponentType& type_;
};

/// Registers T under T::TYPE_NAME with the fields of T::Reflect. Safe to call more than once.
template <class T>
void Register() {
    auto& type = ComponentRegistry::Entry(
        typeid(T), [] { return std::unique_ptr<Component>(new T()); }, ComponentRegistry::HooksOf<T>());
    if (!type.name.empty() && type.name == T::TYPE_NAME) return;
    ComponentRegistry::Name(type, T::TYPE_NAME);
    type.fields.clear();
    type.methods.clear();
    if constexpr (requires(Fields<T> & f) { T::Reflect(f); }) {
        Fields<T> f(type);
        T::Reflect(f);
    }
}

}  // namespace pepper
