/*
 * Turns parsed JSON into trees of scene objects, and copies such trees. BuildScene and
 * BuildTemplate first create the objects and components through the recursive BuildObject, which
 * only queues the field values, and then ApplyPending reads them, so the JSON document must live
 * until the build returns. Clone works in two passes as well: nodes first, then fields. Along the
 * way place holds the JSON path that an error will name, so it is kept up to date ahead of the
 * checks; code after Fail relies on it not returning.
 */
#include "platform/core/ContentBuilder.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Layers.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace pepper {

using nlohmann::json;

ContentBuilder::ContentBuilder(World& world, bool live, std::string file)
    : world_(world), live_(live), file_(std::move(file)) {}

namespace {
// Finds where the parser gave up, for errors (like a number past a double's range) that the
// parser reports without a position.
struct ErrorPosition : nlohmann::json_sax<json> {
    size_t byte = 0;
    std::string token;
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t position, const std::string& last,
                     const nlohmann::detail::exception&) override {
        byte = position;
        token = last;
        return false;
    }
};
}  // namespace

// Returns the document or throws a ContentError with a line and column. A syntax error brings its
// own byte position; other errors of the parser do not, so the text is then parsed a second time,
// with ErrorPosition noting where it stops.
json ContentBuilder::Parse(const std::string& text, const std::string& file) {
    size_t byte = 0;
    std::string what;
    try {
        return json::parse(text);
    } catch (const json::parse_error& e) {
        byte = e.byte;
        what = e.what();
        auto pos = what.find("syntax error");
        // Drops the library's prefix with its own position, as the line and column are worked out
        // below.
        if (pos != std::string::npos) what = what.substr(pos);
    } catch (const json::exception& e) {
        ErrorPosition where;
        json::sax_parse(text, &where);
        // The position is that of the token's last byte: with the token 1e999 ending at byte 6, 6
        // - 5 + 1 gives 2, the byte it starts at, counted from 1.
        byte =
            where.byte >= where.token.size() ? where.byte - where.token.size() + 1 : where.byte;  // its start
        what = where.token.empty() ? std::string(e.what()) : "number out of range: " + where.token;
    }
    {
        // Turn the byte offset into a line and column a person can find.
        size_t offset = std::min<size_t>(byte > 0 ? byte - 1 : 0, text.size());
        int line = 1, column = 1;
        for (size_t i = 0; i < offset; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        throw ContentError(file, "line " + std::to_string(line) + ", column " + std::to_string(column),
                           "malformed JSON: " + what);
    }
}

std::vector<std::unique_ptr<SceneObject>> ContentBuilder::BuildScene(const json& doc) {
    place = "";
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
        Fail("a scene file must be an object with an \"objects\" list");
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "objects") {
            place = "/" + it.key();
            Fail("unknown key '" + it.key() + "'");
        }
    std::vector<std::unique_ptr<SceneObject>> roots;
    const json& objects = doc["objects"];
    for (size_t i = 0; i < objects.size(); ++i) {
        steps_.push_back({NO_STEP, "/objects/" + std::to_string(i)});
        roots.push_back(BuildObject(objects[i], steps_.size() - 1, 0, nullptr));
        // ResolvePath searches these while the fields are read; the objects stay where they are
        // when roots grows, since it holds only pointers.
        fileRoots_.push_back(roots.back().get());
    }
    ApplyPending();
    return roots;
}

// The flag comes first, as it lifts the one-per-scene check and makes ResolvePath look below the
// single root. The root is given step 0, so steps_ must be empty on entry.
std::unique_ptr<SceneObject> ContentBuilder::BuildTemplate(const json& doc) {
    isTemplate_ = true;
    steps_.push_back({NO_STEP, ""});
    auto root = BuildObject(doc, 0, 0, nullptr);
    fileRoots_.push_back(root.get());
    ApplyPending();
    return root;
}

// In a scene the first part of the path names a root and the rest is looked up below it:
// "Level/Player" finds Player under the root Level. If that root has no such object, the next root
// of the same name is tried. In a template the whole path is looked up from its root. Null when
// nothing matches.
SceneObject* ContentBuilder::ResolvePath(const std::string& path) {
    if (isTemplate_) return fileRoots_.empty() ? nullptr : fileRoots_[0]->Find(path);
    size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    for (SceneObject* r : fileRoots_)
        if (r->name == first) {
            if (slash == std::string::npos) return r;
            if (SceneObject* found = r->Find(path.substr(slash + 1))) return found;
        }
    return nullptr;
}

// The problem text compared here is the one Assets::ReadBounded throws for a file it cannot open,
// so the two must stay alike.
SceneObject* ContentBuilder::LoadTemplate(const std::string& resourcePath) {
    try {
        return world_.resources().Get(resourcePath);
    } catch (const ContentError& e) {
        // A missing template is this file's error, at the place that names it; an error inside
        // the template keeps naming the template's own file.
        if (e.place().empty() && e.problem() == "file not found")
            Fail("no template '" + resourcePath + "' (" + e.file() + " is missing)");
        throw;
    }
}

namespace {
// BuildObject refuses a key that is not listed here, so a new key has to be added in both places.
const char* const OBJECT_KEYS[] = {"name",       "active",   "layer",    "transform", "rectTransform",
                                   "components", "children", "template", "fields"};

int ReadLayer(const json& j, LoadContext& ctx) {
    if (j.is_number_integer()) {
        int l = j.get<int>();
        if (l < 0 || l >= Layers::COUNT) ctx.Fail("layer index out of range");
        return l;
    }
    if (!j.is_string()) ctx.Fail("expected a layer name");
    int l = Layers::NameToLayer(j.get<std::string>());
    if (l < 0) ctx.Fail("unknown layer '" + j.get<std::string>() + "'");
    return l;
}

int Height(const SceneObject& o) {
    // Without recursion: this is what guards the recursive walks.
    int height = 0;
    std::vector<std::pair<const SceneObject*, int>> stack{{&o, 0}};
    while (!stack.empty()) {
        auto [node, depth] = stack.back();
        stack.pop_back();
        height = std::max(height, depth);
        for (const auto& c : node->children()) stack.push_back({c.get(), depth + 1});
    }
    return height;
}
}  // namespace

// Walks from the step up to its root and joins the parts in reverse: a step "/children/2" whose
// parent is "/objects/0", with the rest "/name", gives "/objects/0/children/2/name".
std::string ContentBuilder::PlaceOf(size_t step, std::string_view rest) const {
    std::vector<const std::string*> chain;
    for (size_t s = step; s != NO_STEP; s = steps_[s].parent) chain.push_back(&steps_[s].step);
    std::string out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) out += **it;
    out += rest;
    return out;
}

// Builds one object and, by recursion, its children. The structure is complete on return, but the
// field values of this file are still queued; they are applied in the order queued, so an entry
// under "fields" overrides an earlier one for the same component.
std::unique_ptr<SceneObject> ContentBuilder::BuildObject(const json& j, size_t step, int depth,
                                                         SceneObject* parent) {
    // The place is made again where it is needed: a copy held here would be held at every level.
    auto here = [&](const std::string& rest) { return PlaceOf(step, rest); };
    place = here("");
    if (depth > MAX_DEPTH) Fail("objects nested deeper than " + std::to_string(MAX_DEPTH) + " levels");
    if (!j.is_object()) Fail("expected an object");
    for (auto it = j.begin(); it != j.end(); ++it)
        if (std::find_if(std::begin(OBJECT_KEYS), std::end(OBJECT_KEYS),
                         [&](const char* k) { return it.key() == k; }) == std::end(OBJECT_KEYS)) {
            place = here("/" + it.key());
            Fail("unknown key '" + it.key() + "'");
        }

    std::unique_ptr<SceneObject> o;
    if (j.contains("template")) {
        place = here("/template");
        if (!j["template"].is_string()) Fail("expected a resource path");
        SceneObject* proto = LoadTemplate(j["template"].get<std::string>());
        // The template's root takes this object's place, so its height adds to the depth: at depth
        // 3, a template of height 2 reaches level 5.
        if (depth + Height(*proto) > MAX_DEPTH)
            Fail("objects nested deeper than " + std::to_string(MAX_DEPTH) +
                 " levels (with this template's)");
        o = Clone(*proto);
        o->name = proto->name;
    } else {
        const ComponentType* transformType = &ComponentRegistry::TypeOf<Transform>();
        if (j.contains("rectTransform")) {
            transformType = ComponentRegistry::Find("RectTransform");
            place = here("/rectTransform");
            if (!transformType) Fail("rect transforms need the interface layer, which is not registered");
        }
        o.reset(new SceneObject(&world_, live_, *transformType));
    }
    o->parent_ = parent;
    if (j.contains("name")) {
        place = here("/name");
        if (!j["name"].is_string()) Fail("expected a text");
        o->name = j["name"].get<std::string>();
    }
    if (j.contains("active")) {
        place = here("/active");
        if (!j["active"].is_boolean()) Fail("expected true or false");
        o->activeSelf_ = j["active"].get<bool>();
    }
    if (j.contains("layer")) {
        place = here("/layer");
        o->layer = ReadLayer(j["layer"], *this);
    }
    for (const char* key : {"transform", "rectTransform"})
        if (j.contains(key)) {
            // The object's real transform type decides which fields are known, whichever key was
            // used; a cloned template keeps the type it has.
            const ComponentType* t = o->transform()->type();
            QueueComponentFields(*o->transform(), *t, j[key], step, std::string("/") + key, false);
        }

    if (j.contains("components")) {
        place = here("/components");
        const json& list = j["components"];
        if (!list.is_array()) Fail("expected a list of components");
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string cat = here("/components/" + std::to_string(i));
            place = cat;
            const json& cj = list[i];
            if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
                Fail("a component needs a \"type\" name");
            std::string typeName = cj["type"].get<std::string>();
            const ComponentType* type = ComponentRegistry::Find(typeName);
            place = cat + "/type";
            if (!type) Fail("unknown component type '" + typeName + "'");
            if (typeName == "Transform" || typeName == "RectTransform")
                Fail("the transform is given by the object's \"transform\" key");
            if (type->onePerScene && !isTemplate_) {
                if (std::find(seenOnePerScene_.begin(), seenOnePerScene_.end(), type) !=
                    seenOnePerScene_.end())
                    Fail("a second " + typeName + ": a scene has at most one");
                seenOnePerScene_.push_back(type);
            }
            auto c = type->create();
            c->type_ = type;
            Component* raw = o->Attach(std::move(c));
            QueueComponentFields(*raw, *type, cj, step, "/components/" + std::to_string(i), true);
        }
    }
    if (j.contains("fields")) {
        // Overrides of an instantiated template: {"TypeName": {field: value}}.
        place = here("/fields");
        if (!j["fields"].is_object()) Fail("expected an object of component types");
        for (auto it = j["fields"].begin(); it != j["fields"].end(); ++it) {
            const std::string rest = "/fields/" + it.key();
            place = here(rest);
            const ComponentType* type = ComponentRegistry::Find(it.key());
            if (!type) Fail("unknown component type '" + it.key() + "'");
            Component* target = nullptr;
            // Takes the first component of exactly this type on the object itself; derived types
            // and children do not count.
            for (auto& c : o->components_)
                if (c->type_ == type) {
                    target = c.get();
                    break;
                }
            if (!target) Fail("the object has no " + it.key() + " to override");
            QueueComponentFields(*target, *type, it.value(), step, rest, false);
        }
    }
    if (j.contains("children")) {
        place = here("/children");
        const json& list = j["children"];
        if (!list.is_array()) Fail("expected a list of objects");
        if (depth + 1 > MAX_DEPTH && !list.empty()) {
            place = here("/children/0");
            Fail("objects nested deeper than " + std::to_string(MAX_DEPTH) + " levels");
        }
        for (size_t i = 0; i < list.size(); ++i) {
            // Steps refer to their parent by index, which stays valid when the vector grows, and
            // they are kept because queued fields use them later.
            steps_.push_back({step, "/children/" + std::to_string(i)});
            o->children_.push_back(BuildObject(list[i], steps_.size() - 1, depth + 1, o.get()));
        }
    }
    return o;
}

// Checks that each key is a field of the type or of its bases and queues the value for
// ApplyPending. allowType lets the "type" key of a component entry pass.
void ContentBuilder::QueueComponentFields(Component& c, const ComponentType& type, const json& j,
                                          size_t object, const std::string& rest, bool allowType) {
    place = PlaceOf(object, rest);
    if (!j.is_object()) Fail("expected an object of fields");
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (allowType && it.key() == "type") continue;
        const FieldInfo* f = type.FindField(it.key());
        if (!f) {
            place = PlaceOf(object, rest + "/" + it.key());
            Fail("unknown field '" + it.key() + "' of " + (type.name.empty() ? "this component" : type.name));
        }
        // Keeps pointers to the component and into the JSON document, so neither may go away
        // before ApplyPending.
        pending_.push_back({&c, f, &it.value(), object, rest + "/" + it.key()});
    }
}

void ContentBuilder::ApplyPending() {
    // Fields are read once every object of the file exists, so references can point anywhere.
    auto pending = std::move(pending_);
    pending_.clear();
    for (const auto& p : pending) {
        place = PlaceOf(p.object, p.rest);
        p.field->read(*p.component, *p.value, *this);
    }
}

// Goes up to the topmost base first, so inherited fields are copied before the type's own; a null
// base ends the recursion.
void ContentBuilder::CopyFields(const ComponentType* type, const Component& from, Component& to,
                                CopyContext& ctx) {
    if (!type) return;
    CopyFields(type->base, from, to, ctx);
    for (const auto& f : type->fields) f.copy(from, to, ctx);
}

// First pass of Clone: makes the nodes and components without copying content fields, notes each
// original and its copy in ctx.map, and collects the component pairs for the second pass. Children
// and components marked for destruction are left out.
std::unique_ptr<SceneObject> ContentBuilder::CloneNode(
    const SceneObject& src, CopyContext& ctx, std::vector<std::pair<const Component*, Component*>>& pairs) {
    std::unique_ptr<SceneObject> o(new SceneObject(&world_, live_, *src.transform()->type()));
    o->name = src.name;
    o->layer = src.layer;
    o->activeSelf_ = src.activeSelf_;
    ctx.map[&src] = o.get();
    ctx.map[src.transform()] = o->transform();
    pairs.push_back({src.transform(), o->transform()});
    for (const auto& c : src.components_) {
        if (c.get() == src.transform() || c->destroyMarked_) continue;
        auto copy = c->type()->create();
        copy->type_ = c->type();
        // Written directly, not through SetEnabled, so no hook runs.
        copy->enabled_ = c->enabled_;
        Component* raw = o->Attach(std::move(copy));
        ctx.map[c.get()] = raw;
        pairs.push_back({c.get(), raw});
    }
    for (const auto& child : src.children_) {
        if (child->destroyMarked_) continue;
        auto copy = CloneNode(*child, ctx, pairs);
        copy->parent_ = o.get();
        o->children_.push_back(std::move(copy));
    }
    return o;
}

std::unique_ptr<SceneObject> ContentBuilder::Clone(const SceneObject& original) {
    CopyContext ctx;
    std::vector<std::pair<const Component*, Component*>> pairs;
    auto root = CloneNode(original, ctx, pairs);
    // Runs once the map is complete, so a field that refers to an object or component inside the
    // tree can be pointed at its copy, even one further on.
    for (auto& [from, to] : pairs) CopyFields(from->type(), *from, *to, ctx);
    return root;
}

}  // namespace pepper
