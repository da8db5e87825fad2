#pragma once
// Scene: a loaded set of root objects, known by name and build index.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    Scene(std::string_view name, int buildIndex, int handle) : name_(name), buildIndex_(buildIndex), handle_(handle) {}

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    int handle() const { return handle_; }
    bool isLoaded() const { return loaded_; }
    int rootCount() const { return static_cast<int>(roots_.size()); }
    const std::vector<GameObject*>& GetRootGameObjects() const { return roots_; }
    // Room for `count` roots, so that objects moving in later do not grow the list.
    void ReserveRoots(std::size_t count) { roots_.reserve(count); }

private:
    friend class World;
    std::string name_;
    int buildIndex_ = -1;
    int handle_ = 0;
    bool loaded_ = true;
    std::vector<GameObject*> roots_;
};

}  // namespace engine
