#pragma once
// UIPass: draws the screen-space canvases (images and rich-text labels, in canvas order) and then
// the immediate-mode GUI labels over the 3D view, in one batch over the glyph atlas and the
// sprite textures.

#include "platform/core/Math.h"
#include "platform/gles/detail/FontAtlas.h"
#include "platform/gles/detail/GlesProgram.h"
#include "platform/gles/detail/SpriteTextures.h"
#include "platform/gles/detail/TextDrawer.h"
#include "platform/gles/detail/UIBatch.h"
#include "platform/ui/Rect.h"
#include "platform/ui/UIMesh.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class Canvas;
class Graphic;
class Image;
class Sprite;
class TextLabel;
}  // namespace engine

namespace engine::detail {

class UIPass {
public:
    explicit UIPass(SpriteTextures& textures);
    // `fallback` draws the characters `font` lacks.
    bool Init(const std::filesystem::path& font, const std::filesystem::path& fallback);
    bool hasFont() const { return atlas_.hasFont(); }
    // Forgets the program, the glyph texture and the batch's buffers without deleting them
    // (the context that made them is gone).
    void Forget();
    // Makes them again in the current context, glyphs included; false when the program does not build.
    bool Restore();
    // `screen` is the size in pixels the canvases lay out on; returns the draw calls made.
    int Draw(const Vector2& screen);

private:
    bool BuildProgram();
    void AddCanvas(const Canvas& canvas);
    void AddImage(const Image& image, const Matrix4& toScreen);
    void AddLabel(const TextLabel& label, const Matrix4& toScreen, const Rect& rect, bool wrap);
    void AddWorldLabels(const Vector2& screen);
    void FitSize(const TextLabel& label, const TextBlock& block);
    void AddGuiLabels(const Vector2& screen);
    struct InlineSprite {
        std::string name;
        std::shared_ptr<Sprite> sprite;  // none: no such sprite asset
        float aspect = 1.0f;
    };
    const InlineSprite& FindInline(std::string_view name);
    void SetInlinePicture(const InlineSprite& inline_, TextPiece& piece);

    SpriteTextures& textures_;
    GlesProgram program_;
    FontAtlas atlas_;
    UIBatch batch_;
    TextDrawer text_;
    UIMesh mesh_;
    std::vector<Graphic*> graphics_;
    std::vector<TextPiece> pieces_;
    std::vector<InlineSprite> inlineSprites_;
    GLint uScreen_ = -1;
    GLint uAtlas_ = -1;
    GLint uSprite_ = -1;
};

}  // namespace engine::detail
