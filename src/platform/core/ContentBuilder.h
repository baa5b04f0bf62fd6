#pragma once
// Builds object trees from scene and template files, and copies trees for Instantiate.
//
// An object in a file:
//   {"name": "Player", "active": true, "layer": "Player",
//    "transform": {"position": [0, 1, 0], "rotation": 90, "scale": [1, 1, 1]},   // or "rectTransform"
//    "components": [{"type": "Mover", "speed": 2, "target": {"ref": "Arena/Goal"}}],
//    "children": [ ... ]}
// or an instance of a template, with overrides:
//   {"template": "Prefabs/HUD", "name": "HUD", "transform": {...},
//    "fields": {"Mover": {"speed": 3}}, "children": [ ... ]}
// A scene file is {"objects": [ ... ]}; a template file is one object.
// References by path: in a scene the path starts with a root's name; in a template it is
// relative to the template's root ("" is the root itself).

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/Fields.h"

namespace pepper {

class World;
class SceneObject;
class Component;

class ContentBuilder : public LoadContext {
public:
    /// How deep `children` may nest in one file (templates placed inside count with their depth).
    /// Deeper trees are refused before they are built: every walk of the tree is bounded by it.
    static constexpr int MAX_DEPTH = 100;

    ContentBuilder(World& world, bool live, std::string file);

    /// Parses JSON text; a syntax error (or a number too large for a double) names the file, line
    /// and column.
    static nlohmann::json Parse(const std::string& text, const std::string& file);

    std::vector<std::unique_ptr<SceneObject>> BuildScene(const nlohmann::json& doc);
    std::unique_ptr<SceneObject> BuildTemplate(const nlohmann::json& doc);
    /// Deep copy of `original`; references into the copied tree point at the copies.
    std::unique_ptr<SceneObject> Clone(const SceneObject& original);

    const std::string& file() const override { return file_; }
    SceneObject* ResolvePath(const std::string& path) override;
    SceneObject* LoadTemplate(const std::string& resourcePath) override;

private:
    // Places are kept as a tree of path steps, not as a string per object: a string per level
    // would make memory grow with the square of the depth. The full text is only made when read.
    struct PlaceStep {
        size_t parent;     // index in steps_, or NO_STEP
        std::string step;  // "/children/3"
    };
    static constexpr size_t NO_STEP = static_cast<size_t>(-1);
    struct PendingField {
        Component* component;
        const FieldInfo* field;
        const nlohmann::json* value;
        size_t object;     // the object's step
        std::string rest;  // "/components/1/speed"
    };
    std::string PlaceOf(size_t step, std::string_view rest = {}) const;
    /// Builds the object at `step` (a place step already pushed), `depth` levels below the file's roots.
    std::unique_ptr<SceneObject> BuildObject(const nlohmann::json& j, size_t step, int depth,
                                             SceneObject* parent);
    void QueueComponentFields(Component& c, const ComponentType& type, const nlohmann::json& j, size_t object,
                              const std::string& rest, bool allowType);
    void ApplyPending();
    std::unique_ptr<SceneObject> CloneNode(const SceneObject& src, CopyContext& ctx,
                                           std::vector<std::pair<const Component*, Component*>>& pairs);
    static void CopyFields(const ComponentType* type, const Component& from, Component& to, CopyContext& ctx);

    World& world_;
    bool live_;
    std::string file_;
    bool isTemplate_ = false;
    std::vector<SceneObject*> fileRoots_;
    std::vector<PendingField> pending_;
    std::vector<PlaceStep> steps_;
    std::vector<const ComponentType*> seenOnePerScene_;
};

}  // namespace pepper
