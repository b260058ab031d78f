#pragma once
// Scenes are builder functions registered under a build index; templates are builder
// functions that make an object tree under a parent.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"

namespace engine {

class Scene {
public:
    Scene(int buildIndex, std::string name) : buildIndex_(buildIndex), name_(std::move(name)) {}
    int buildIndex() const { return buildIndex_; }
    const std::string& name() const { return name_; }
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

private:
    friend class Engine;
    friend class GameObject;
    int buildIndex_;
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

using SceneBuilder = std::function<void(Scene&)>;

class SceneRegistry {
public:
    void Register(int buildIndex, std::string name, SceneBuilder builder);
    bool Has(int buildIndex) const { return scenes_.count(buildIndex) != 0; }
    const std::string& NameOf(int buildIndex) const;
    const SceneBuilder* BuilderOf(int buildIndex) const;

private:
    struct Entry {
        std::string name;
        SceneBuilder builder;
    };
    std::map<int, Entry> scenes_;
};

// A template makes its object tree under the parent it is given and returns the top object.
using TemplateBuilder = std::function<GameObject*(GameObject* parent)>;

class Templates {
public:
    void Register(const std::string& name, TemplateBuilder builder);
    bool Has(const std::string& name) const { return builders_.count(name) != 0; }
    // Null (and a log line) for a template that was never registered.
    GameObject* Instantiate(const std::string& name, GameObject* parent);

private:
    std::map<std::string, TemplateBuilder> builders_;
};

} // namespace engine
