/*
 * Places a camera in the world and maps world points through its view. While enabled, a camera is
 * registered with the RenderWorld, and main() looks for the tagged one there before falling back
 * to a scene search. The view matrix comes from the object's pose and the projection from the lens
 * fields; both are computed afresh on each call, so a moved object or changed field shows at once.
 */
#include "platform/render/Camera.h"

#include "platform/object/FieldTraits.h"
#include "platform/object/GameObject.h"
#include "platform/object/TypeRegistry.h"
#include "platform/render/RenderWorld.h"

#include <glm/gtc/matrix_transform.hpp>

#include <vector>

namespace engine {

namespace {
constexpr const char* kMainCameraTag = "MainCamera";
}

Camera* Camera::main() {
    if (const RenderWorld* world = RenderWorld::Instance()) {
        for (Camera* c : world->cameras()) {
            if (c->gameObject().CompareTag(kMainCameraTag)) return c;
        }
        // With a RenderWorld present its list is final: no tagged camera there means null, and the
        // scene is not searched.
        return nullptr;
    }
    // Without the render service, search the scene (slower, but the answer is the same).
    static std::vector<GameObject*> tagged;
    tagged.clear();
    GameObject::FindGameObjectsWithTag(kMainCameraTag, tagged);
    for (GameObject* go : tagged) {
        for (const auto& component : go->components()) {
            auto* c = dynamic_cast<Camera*>(component.get());
            if (c && c->isActiveAndEnabled()) return c;
        }
    }
    return nullptr;
}

// The pose holds position and rotation only, so scaling the object does not zoom the view. The
// flip comes after the inverse: a point 5 units ahead is at z = 5 in the camera's own space and at
// z = −5 in the result.
Matrix4 Camera::worldToCameraMatrix() const {
    const Matrix4 pose = glm::translate(Matrix4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
    return glm::scale(Matrix4(1.0f), Vector3(1, 1, -1)) * glm::inverse(pose);
}

Matrix4 Camera::ProjectionMatrix(float aspect) const {
    // A view of no height or width would give a degenerate projection, so it is treated as square.
    if (aspect <= 0.0f) aspect = 1.0f;
    if (orthographic_) {
        // Half-height 5 at aspect 2 spans −10..10 across and −5..5 up.
        const float h = orthographicSize_;
        return glm::ortho(-h * aspect, h * aspect, -h, h, near_, far_);
    }
    return glm::perspective(fieldOfView_ * kDeg2Rad, aspect, near_, far_);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world, float aspect) const {
    const Vector4 view = worldToCameraMatrix() * Vector4(world, 1.0f);
    const Vector4 clip = ProjectionMatrix(aspect) * view;
    const float w = clip.w != 0.0f ? clip.w : 1e-6f;
    // Clip −1..1 becomes 0..1, so the centre is 0.5. Undoing the z flip makes the third value
    // positive in front and negative behind; check it first, since perspective mirrors x and y for
    // points behind.
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, -view.z};
}

void Camera::OnEnable() {
    if (auto* world = RenderWorld::Instance()) world->Add(this);
}

void Camera::OnDisable() {
    if (auto* world = RenderWorld::Instance()) world->Remove(this);
}

void Camera::Reflect() {
    TypeRegistry::Instance()
        .Register<Camera>()
        .Field("fieldOfView", &Camera::fieldOfView_)
        .Field("nearClipPlane", &Camera::near_)
        .Field("farClipPlane", &Camera::far_)
        .Field("orthographic", &Camera::orthographic_)
        .Field("orthographicSize", &Camera::orthographicSize_)
        .Field("clearFlags", &Camera::clearFlags_)
        .Field("backgroundColor", &Camera::background_)
        .Field("cullingMask", &Camera::cullingMask_)
        .Field("depth", &Camera::depth_);
}

}  // namespace engine
