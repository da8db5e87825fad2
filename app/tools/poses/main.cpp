// lanes_pose_tool: draws each named character in each named state of its animation controller and
// writes one PNG per pose, for the README's animation sheet.
//
//   lanes_pose_tool --out DIR --characters Pip,Juniper --states Idle,Run [--size 200x260]

#include "game_flow/GameTypes.h"
#include "platform/animation/Animator.h"
#include "platform/app/Platform.h"
#include "platform/core/Log.h"
#include "platform/object/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/Prefab.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Cuts at each comma and drops empty pieces, so "Pip,,Juniper," gives Pip and Juniper, and ","
// gives an empty list, which Parse then refuses. Spaces are kept as part of a name.
std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    for (std::string item; std::getline(in, item, ',');)
        if (!item.empty()) out.push_back(item);
    return out;
}

// An empty path or list means the flag was not given; only the size has a default.
struct Options {
    std::filesystem::path out;
    std::vector<std::string> characters;
    std::vector<std::string> states;
    int width = 200;
    int height = 260;
};

// Reads flag and value in pairs, stopping while argv[i + 1] is still in range. A repeated flag
// replaces the earlier value rather than adding to it.
bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        const std::string value = argv[i + 1];
        if (flag == "--out") {
            o.out = value;
        } else if (flag == "--characters") {
            o.characters = Split(value);
        } else if (flag == "--states") {
            o.states = Split(value);
        } else if (flag == "--size") {
            // Both numbers must be read: "200x260" yields 2 and passes, "200x" yields 1 and is
            // refused. A refused size may already have overwritten a field, which is harmless
            // because main exits without using it.
            if (std::sscanf(value.c_str(), "%dx%d", &o.width, &o.height) != 2 || o.width < 16 || o.height < 16)
                return false;
        } else {
            return false;
        }
    }
    return !o.out.empty() && !o.characters.empty() && !o.states.empty();
}

// The parameters that keep a state where it is while it is looked at (an air state leaves on the
// ground, a slide when it is over).
void HoldState(engine::Animator& animator, const std::string& state) {
    const bool air = state == "Jump" || state == "JumpStar" || state == "Fall" || state == "Fly";
    // Every parameter is written on each call, because one animator serves all of a character's
    // states and would otherwise keep the last pose's values. Fly sets both IsMidAir and IsFlying;
    // Run leaves only Unlocked true.
    animator.SetBool("Unlocked", state != "LockedIdle");
    animator.SetBool("Selected", state == "SelectedIdle");
    animator.SetBool("IsMidAir", air);
    animator.SetBool("IsFlying", state == "Fly");
    animator.SetBool("IsSliding", state == "Slide");
}

// Built once and shared by every pose, so all pictures have the same view, light and floor.
void BuildStage() {
    engine::GameObject* cam = engine::GameObject::Create("Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({1.5f, 1.35f, 3.3f});
    cam->transform().SetEulerAngles({9.0f, 204.0f, 0.0f});
    auto* lens = cam->AddComponent<engine::Camera>();
    lens->SetFieldOfView(38.0f);
    lens->SetBackgroundColor({0.56f, 0.74f, 0.9f, 1.0f});
    engine::GameObject* sun = engine::GameObject::Create("Sun");
    sun->transform().SetEulerAngles({40.0f, 150.0f, 0.0f});
    auto* light = sun->AddComponent<engine::Light>();
    light->SetType(engine::LightType::Directional);
    light->SetIntensity(1.0f);
    engine::GameObject* floor = engine::GameObject::Create("Floor");
    floor->transform().SetLocalScale({0.6f, 1.0f, 0.6f});
    auto* ground = floor->AddComponent<engine::MeshRenderer>();
    ground->SetPrimitive(engine::PrimitiveType::Plane);
    ground->SetColor({0.62f, 0.64f, 0.6f, 1.0f});
    engine::RenderSettings::SetAmbientLight({0.5f, 0.52f, 0.58f, 1.0f});
    engine::RenderSettings::SetFog(false);
}

}  // namespace

// Exits with 2 for bad arguments, 1 when no window opens or any pose failed, and 0 when every
// picture was written.
int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) {
        std::fputs("usage: lanes_pose_tool --out DIR --characters A,B --states S,T [--size WxH]\n", stderr);
        return 2;
    }
    // The final 0 keeps a driver the caller has already set. This must come before the Platform is
    // built, since SDL picks its video driver when video starts.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::PlatformConfig config;
    config.headless = false;
    config.vsync = false;
    config.width = options.width;
    config.height = options.height;
    engine::Platform platform(config);
    if (!platform.hasWindow()) {
        engine::Log::Error("lanes_pose_tool: no window could be opened (set SDL_VIDEODRIVER=offscreen with Mesa)");
        return 1;
    }
    RegisterGameTypes();
    BuildStage();
    std::filesystem::create_directories(options.out);
    // Failures are counted rather than ending the run, so one bad character or picture does not
    // cost the others.
    int faults = 0;
    for (const std::string& name : options.characters) {
        const auto prefab = engine::Resources::Load<engine::Prefab>("characters/" + name);
        engine::GameObject* model = engine::Instantiate(prefab);
        // A missing model also gives a null animator, so the single check below covers both cases.
        engine::Animator* animator = model ? model->GetComponent<engine::Animator>() : nullptr;
        if (animator == nullptr) {
            engine::Log::Error("characters/{}: no model with an Animator to pose; check the prefab", name);
            ++faults;
            continue;
        }
        for (const std::string& state : options.states) {
            HoldState(*animator, state);
            // The parameters are set first, so they already hold when the steps below update the
            // animator. Those 14 steps of 1/60 s advance it by about 0.23 s.
            animator->Play(state, 0.0f);
            // Well into the state: a third of the way through its clip, which every clip reaches.
            for (int f = 0; f < 14; ++f) platform.StepWindow(1.0f / 60.0f);
            const std::filesystem::path file = options.out / (name + "_" + state + ".png");
            // Saved after the step that draws and before Present, because a swap may leave the
            // back buffer undefined.
            if (!platform.SaveScreenshot(file)) ++faults;
            platform.Present();
        }
        engine::Object::Destroy(model);
        // Gives the removal a frame to take effect before the next character stands on the same
        // stage.
        platform.StepWindow(1.0f / 60.0f);
    }
    return faults == 0 ? 0 : 1;
}
