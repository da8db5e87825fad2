#pragma once
// SpriteTextures: the GPU copy of each sprite picture (sprites/<texture>.png), uploaded on first
// use and kept by texture name, so sprites sharing an atlas share one texture.

#include "platform/core/Math.h"

#include <GLES3/gl3.h>

#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class Sprite;
}  // namespace engine

namespace engine::detail {

// Where a sprite frame lies in its texture; t counts down from the picture's top row.
struct SpriteUv {
    GLuint texture = 0;
    Vector2 topLeft{0, 0};
    Vector2 bottomRight{1, 1};
};

class SpriteTextures {
public:
    SpriteTextures() = default;
    ~SpriteTextures();
    SpriteTextures(const SpriteTextures&) = delete;
    SpriteTextures& operator=(const SpriteTextures&) = delete;

    // The texture and uvs of `frame` of `sprite`; false (one warning per sprite name) when it has
    // no usable picture, and the caller draws it as flat colour.
    bool Resolve(const Sprite& sprite, int frame, SpriteUv& out);
    // Textures sent to the GPU so far; each picture counts once per context.
    int uploads() const { return uploads_; }
    // Forgets every texture name without deleting it (the context that made them is gone).
    void Forget();
    // Sends every picture that was good again, read anew from its PNG.
    void Restore();

private:
    struct Texture {
        GLuint id = 0;  // 0: the file is missing or bad (remembered, not retried)
        int width = 0;
        int height = 0;
        bool picture = false;  // the file was good once, so a restore reads it again
    };

    const Texture& Find(const std::string& name);
    // Reads sprites/<name>.png into `texture`; false leaves it without a picture.
    bool Load(const std::string& name, Texture& texture);
    // True the first time a sprite is found unusable; later calls stay quiet.
    bool FirstWarning(const Sprite& sprite);

    std::unordered_map<std::string, Texture> textures_;
    std::vector<std::string> warned_;
    int uploads_ = 0;
};

}  // namespace engine::detail
