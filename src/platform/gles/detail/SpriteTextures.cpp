/*
 * Turns sprite names and frames into a GL texture and uv corners, loading each picture when it is
 * first asked for. Resolve goes through Find, which calls Load for a name it has not met: the PNG
 * is located, read, premultiplied and uploaded with a full mipmap chain. The result is cached even
 * when loading fails, so an id of 0 stands for "draw flat colour" and costs no further disk reads.
 * After a lost GL context, Forget must run before Restore, because Restore skips entries that
 * still hold an id.
 */
#include "platform/gles/detail/SpriteTextures.h"

#include "platform/core/Log.h"
#include "platform/image/PngReader.h"
#include "platform/render/Sprite.h"
#include "platform/resources/Resources.h"

#include <algorithm>

namespace engine::detail {

namespace {

// NOTE: textures hold premultiplied alpha, so filtering and mipmaps never bleed the colour of
// transparent texels into edges; the UI blends with (ONE, ONE_MINUS_SRC_ALPHA) to match.
void Premultiply(Bitmap& bitmap) {
    for (std::size_t i = 0; i < bitmap.rgba.size(); i += 4) {
        const unsigned a = bitmap.rgba[i + 3];
        // Adding 127 rounds to the nearest value instead of down: colour 200 at alpha 128 gives
        // (25600 + 127) / 255 = 100.
        for (std::size_t c = 0; c < 3; ++c)
            bitmap.rgba[i + c] = static_cast<std::uint8_t>((bitmap.rgba[i + c] * a + 127u) / 255u);
    }
}

// The next smaller mipmap level: each texel the mean of the 2 × 2 above it (an odd last row or
// column is counted again), each side halved and rounded down as GL sizes levels.
Bitmap HalfLevel(const Bitmap& above) {
    Bitmap half;
    half.width = std::max(1, above.width / 2);
    half.height = std::max(1, above.height / 2);
    half.rgba.resize(static_cast<std::size_t>(half.width) * static_cast<std::size_t>(half.height) * 4);
    // The clamp matters when a side is already 1: x + 1 would then step past the only column, so
    // that column is read twice. A 4 × 1 level becomes 2 × 1, with each texel the mean of two
    // neighbours counted twice.
    const auto at = [&above](int x, int y, std::size_t c) {
        const int cx = std::min(x, above.width - 1);
        const int cy = std::min(y, above.height - 1);
        return static_cast<unsigned>(
            above.rgba[(static_cast<std::size_t>(cy) * static_cast<std::size_t>(above.width) + static_cast<std::size_t>(cx)) * 4 + c]);
    };
    std::uint8_t* out = half.rgba.data();
    for (int y = 0; y < half.height; ++y) {
        for (int x = 0; x < half.width; ++x) {
            for (std::size_t c = 0; c < 4; ++c) {
                // The added 2 rounds the mean to nearest, and four full channels give 1022 / 4 =
                // 255, so the cast cannot overflow. A plain mean is right here because the colours
                // are already weighted by alpha.
                const unsigned sum = at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + at(2 * x, 2 * y + 1, c) +
                                     at(2 * x + 1, 2 * y + 1, c);
                *out++ = static_cast<std::uint8_t>((sum + 2u) / 4u);
            }
        }
    }
    return half;
}

GLuint Upload(const Bitmap& bitmap) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, bitmap.width, bitmap.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 bitmap.rgba.data());
    // NOTE: the levels are made here, not by glGenerateMipmap: a software GL makes them with a
    // blit whose shaders it compiles on the first picture, tens of milliseconds of the first frame.
    Bitmap level = HalfLevel(bitmap);
    // The chain has to reach 1 × 1, since the mipmapped minifying filter set below needs a
    // complete texture. A 4 × 2 picture sends 2 × 1 and 1 × 1 after its base level.
    for (GLint index = 1;; ++index) {
        glTexImage2D(GL_TEXTURE_2D, index, GL_RGBA8, level.width, level.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     level.rgba.data());
        if (level.width == 1 && level.height == 1) break;
        level = HalfLevel(level);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Whatever was bound to the active unit before the call is not put back.
    glBindTexture(GL_TEXTURE_2D, 0);
    return id;
}

}  // namespace

// Ids zeroed by Forget are skipped, so names from a lost context are not deleted in a newer one.
SpriteTextures::~SpriteTextures() {
    for (const auto& [name, texture] : textures_) {
        if (texture.id != 0) glDeleteTextures(1, &texture.id);
    }
}

// The returned reference stays valid as more pictures are added, because an unordered_map does not
// move its elements when it rehashes.
const SpriteTextures::Texture& SpriteTextures::Find(const std::string& name) {
    if (const auto it = textures_.find(name); it != textures_.end()) return it->second;
    Texture texture;
    Load(name, texture);
    return textures_.emplace(name, texture).first->second;
}

// The id is cleared first, so both early returns leave 0. They leave width, height and picture
// alone, so an entry that was good once can still be retried by a later Restore.
bool SpriteTextures::Load(const std::string& name, Texture& texture) {
    texture.id = 0;
    const auto file = Resources::Locate("sprites", name, ".png");
    if (!file) return false;
    std::optional<Bitmap> bitmap = PngReader::Read(*file);
    if (!bitmap) return false;
    Premultiply(*bitmap);
    texture.id = Upload(*bitmap);
    texture.width = bitmap->width;
    texture.height = bitmap->height;
    texture.picture = true;
    ++uploads_;
    return true;
}

void SpriteTextures::Forget() {
    for (auto& [name, texture] : textures_) texture.id = 0;
}

void SpriteTextures::Restore() {
    for (auto& [name, texture] : textures_) {
        // Files that never loaded stay skipped, and an entry that already has an id is not
        // uploaded twice.
        if (!texture.picture || texture.id != 0) continue;
        if (!Load(name, texture)) {
            Log::Warning("sprite picture sprites/{}.png could not be read again after the GL context was lost; "
                         "sprites using it draw as flat colour until the game restarts",
                         name);
        }
    }
}

// Both failures in Resolve share this list, so a sprite warned about its missing picture gives no
// second warning about its rect.
bool SpriteTextures::FirstWarning(const Sprite& sprite) {
    if (std::find(warned_.begin(), warned_.end(), sprite.name()) != warned_.end()) return false;
    warned_.push_back(sprite.name());
    return true;
}

// Writes to `out` only on success; on false the caller's value is untouched.
bool SpriteTextures::Resolve(const Sprite& sprite, int frame, SpriteUv& out) {
    const Texture& texture = Find(sprite.texture());
    // NOTE: messages are formatted only the first time, so a broken sprite costs a steady frame nothing.
    if (texture.id == 0) {
        if (FirstWarning(sprite)) {
            Log::Warning("sprite '{}': no usable picture (sprites/{}.png is missing or unreadable; run "
                         "lanes_sprite_tool assets/sprites or add the file); it is drawn as flat colour",
                         sprite.name(), sprite.texture());
        }
        return false;
    }
    const Vector4 r = sprite.FrameRect(frame);
    const auto w = static_cast<float>(texture.width);
    const auto h = static_cast<float>(texture.height);
    // The rect is x, y, width, height in pixels and may touch the far edge: {32, 0, 32, 32} fits a
    // 64 × 64 picture, and gives uvs (0.5, 0) to (1, 0.5).
    if (r.x < 0 || r.y < 0 || r.z <= 0 || r.w <= 0 || r.x + r.z > w || r.y + r.w > h) {
        if (FirstWarning(sprite)) {
            Log::Warning("sprite '{}': its rect [{}, {}, {}, {}] does not fit in sprites/{}.png ({}x{}); fix "
                         "\"rect\" or \"size\" in sprites/{}.json; it is drawn as flat colour",
                         sprite.name(), r.x, r.y, r.z, r.w, sprite.texture(), texture.width, texture.height,
                         sprite.name());
        }
        return false;
    }
    out.texture = texture.id;
    out.topLeft = {r.x / w, r.y / h};
    out.bottomRight = {(r.x + r.z) / w, (r.y + r.w) / h};
    return true;
}

}  // namespace engine::detail
