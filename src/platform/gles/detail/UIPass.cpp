/*
 * Each frame gathers labels, images and immediate-mode text into one list of triangles in screen
 * pixels, then sends it with depth testing off, so what is added later covers what came before.
 * Text becomes a list of styled pieces, is laid out by the text drawer and lands in the same batch
 * as the images. The mesh, graphics and piece lists are members reused from call to call, so their
 * contents hold only until the next image, canvas or label. The GPU objects must exist before
 * drawing: Init makes them at the start, and Forget followed by Restore replaces them when the
 * context is lost.
 */
#include "platform/gles/detail/UIPass.h"

#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GUI.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UISystem.h"
#include "platform/gles/detail/Shaders.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace engine::detail {

namespace {
// The glyph atlas sits on unit 0, the sprite textures on unit 1.
constexpr GLenum kSpriteUnit = GL_TEXTURE1;
}  // namespace

// The text drawer is built on atlas_, so atlas_ has to stay declared before text_ in the class.
UIPass::UIPass(SpriteTextures& textures) : textures_(textures), text_(atlas_) {
    mesh_.vertices.reserve(256);
    mesh_.indices.reserve(512);
    graphics_.reserve(256);
    pieces_.reserve(64);
    inlineSprites_.reserve(32);
}

// The result speaks only for the program; whether a font is there is asked through hasFont().
bool UIPass::Init(const std::filesystem::path& font, const std::filesystem::path& fallback) {
    atlas_.Load(font, fallback);
    atlas_.Restore();  // the texture, font or not: boxes sample its white corner
    return BuildProgram();
}

// The inline sprites stay: they hold assets and aspects, and their texture names are resolved anew
// for each label.
void UIPass::Forget() {
    program_.Forget();
    atlas_.Forget();
    batch_.Forget();
}

bool UIPass::Restore() {
    atlas_.Restore();
    batch_.Restore();
    return BuildProgram();
}

// Uniform locations belong to one linked program, so they are looked up again after every build.
bool UIPass::BuildProgram() {
    if (!program_.Build("ui", kUIVertex, kUIFragment)) return false;
    uScreen_ = program_.Uniform("uScreen");
    uAtlas_ = program_.Uniform("uAtlas");
    uSprite_ = program_.Uniform("uSprite");
    return true;
}

// A linear search over the names met so far. A failed load is kept too, so a missing sprite is not
// asked for again each frame. The reference holds only until the next new name, which may move the
// vector.
const UIPass::InlineSprite& UIPass::FindInline(std::string_view name) {
    for (const InlineSprite& s : inlineSprites_) {
        if (s.name == name) return s;
    }
    InlineSprite entry;
    entry.name = name;
    entry.sprite = Resources::Load<Sprite>(name);
    // Width over height: 64 by 32 gives 2. A missing sprite or one without height keeps 1.
    if (entry.sprite && entry.sprite->size().y > 0.0f) entry.aspect = entry.sprite->size().x / entry.sprite->size().y;
    inlineSprites_.push_back(std::move(entry));
    return inlineSprites_.back();
}

// The aspect is set before the early return, so the piece has its proportions even when no texture
// resolves.
void UIPass::SetInlinePicture(const InlineSprite& inline_, TextPiece& piece) {
    piece.spriteAspect = inline_.aspect;
    SpriteUv uv;
    if (!inline_.sprite || !textures_.Resolve(*inline_.sprite, 0, uv)) return;
    piece.spriteTexture = uv.texture;
    piece.spriteUv0 = uv.topLeft;
    piece.spriteUv1 = uv.bottomRight;
}

void UIPass::AddImage(const Image& image, const Matrix4& toScreen) {
    image.BuildMesh(mesh_);
    const Color color = image.DrawColor();
    // Mesh indices count from 0 for each image, so they are shifted by the vertices already there:
    // with 100 in the batch, index 2 becomes 102.
    const std::uint32_t base = batch_.vertexCount();
    SpriteUv uv;
    if (image.sprite() && textures_.Resolve(*image.sprite(), 0, uv)) {
        // Mesh uvs run 0..1 up the sprite's rect; texture rows run down from the picture's top.
        batch_.UseSpriteTexture(uv.texture);
        for (const UIVertex& v : mesh_.vertices) {
            const Vector4 p = toScreen * Vector4(v.position, 0.0f, 1.0f);
            // The v ends are swapped: with topLeft.y 0.25 and bottomRight.y 0.75, a mesh v of 0
            // samples 0.75 and a v of 1 samples 0.25.
            const Vector2 t{Lerp(uv.topLeft.x, uv.bottomRight.x, v.uv.x), Lerp(uv.bottomRight.y, uv.topLeft.y, v.uv.y)};
            batch_.AddVertex({p.x, p.y}, t, color, true);
        }
    } else {
        // Without a resolved sprite the image becomes a plain box in its own colour, each vertex
        // on the atlas's white spot.
        const Vector2 white{atlas_.whiteU(), atlas_.whiteV()};
        for (const UIVertex& v : mesh_.vertices) {
            const Vector4 p = toScreen * Vector4(v.position, 0.0f, 1.0f);
            batch_.AddVertex({p.x, p.y}, white, color);
        }
    }
    for (const std::uint16_t i : mesh_.indices) batch_.AddIndex(base + i);
}

void UIPass::AddLabel(const TextLabel& label, const Matrix4& toScreen, const Rect& rect, bool wrap) {
    const RichText& rich = label.parsed();
    const Color own = label.DrawColor();
    pieces_.clear();
    for (const TextRun& run : rich.runs()) {
        TextPiece piece;
        const TextStyle& s = run.style;
        piece.size = s.size > 0.0f ? s.size : label.fontSize();
        // A run's own colour still fades with the label: alpha 0.5 in a label at 0.5 gives 0.25.
        piece.color = s.hasColor ? Color(s.color.r, s.color.g, s.color.b, s.color.a * own.a) : own;
        piece.bold = s.bold;
        piece.italic = s.italic;
        piece.underline = s.underline;
        piece.strikethrough = s.strikethrough;
        piece.outlineColor = label.outlineColor();
        piece.outlineWidth = label.outlineWidth();
        piece.shadowColor = label.shadowColor();
        piece.shadowOffset = label.shadowOffset();
        if (run.kind == TextRun::Kind::Sprite) {
            piece.sprite = true;
            SetInlinePicture(FindInline(rich.SpriteName(run)), piece);
        } else {
            piece.text = rich.TextOf(run);
        }
        pieces_.push_back(piece);
    }
    TextBlock block;
    block.rect = rect;
    block.alignment = label.alignment();
    block.wordWrap = wrap;
    block.lineSpacing = label.lineSpacing();
    // Fitting rescales pieces_ in place, so it comes before the draw; a rect without area offers
    // nothing to fit.
    if (label.autoSize() && rect.width > 0.0f && rect.height > 0.0f) FitSize(label, block);
    text_.Draw(pieces_, block, toScreen, batch_);
}

// Scales the pieces so that the label's base size lies in its bounds and the text fits the rect
// (the largest size that fits, found by halving; the smallest bound when nothing fits).
void UIPass::FitSize(const TextLabel& label, const TextBlock& block) {
    const float base = label.fontSize() > 0.0f ? label.fontSize() : 1.0f;
    // Runs keep their proportions: with base 20 and a try at 10, a run of 40 is measured at 20.
    // The sizes are then put back, as each try starts from the unscaled ones.
    const auto fits = [&](float size) {
        const float k = size / base;
        for (TextPiece& p : pieces_) p.size *= k;
        const Vector2 used = text_.Measure(pieces_, block);
        for (TextPiece& p : pieces_) p.size /= k;
        return used.y <= block.rect.height && used.x <= block.rect.width;
    };
    float low = std::min(label.fontSizeMin(), label.fontSizeMax());
    float high = std::max(label.fontSizeMin(), label.fontSizeMax());
    if (fits(high)) {
        low = high;
    } else {
        // Eight halvings narrow the gap 256 times: bounds 10 and 74 end within 0.25. Only a size
        // that fitted raises low, so the result errs on the small side.
        for (int i = 0; i < 8; ++i) {
            const float mid = (low + high) * 0.5f;
            if (fits(mid)) low = mid;
            else high = mid;
        }
    }
    const float k = low / base;
    for (TextPiece& p : pieces_) p.size *= k;
}

void UIPass::AddCanvas(const Canvas& canvas) {
    const float scale = canvas.scaleFactor();
    // From canvas units to pixels: at scale factor 2, the point (100, 50) lands on (200, 100).
    const Matrix4 toScreen = glm::scale(Matrix4(1.0f), Vector3(scale, scale, 1.0f));
    canvas.CollectGraphics(graphics_);
    for (const Graphic* g : graphics_) {
        if (!g->DrawsContent() || g->DrawColor().a <= 0.0f) continue;
        const RectTransform* rt = g->rectTransform();
        if (!rt) continue;
        const Matrix4 m = toScreen * rt->localToCanvasMatrix();
        if (const auto* image = dynamic_cast<const Image*>(g)) AddImage(*image, m);
        else if (const auto* label = dynamic_cast<const TextLabel*>(g)) AddLabel(*label, m, rt->rect(), label->wordWrap());
    }
}

// Labels outside any canvas stand at their object's place in the main camera's view, their
// points worldUnitsPerPoint world units each; drawn over the 3D pass, under the canvases.
void UIPass::AddWorldLabels(const Vector2& screen) {
    const Camera* camera = Camera::main();
    const UISystem* ui = UISystem::Instance();
    if (!camera || !ui || screen.y <= 0.0f) return;
    const float aspect = screen.x / screen.y;
    for (const TextLabel* label : ui->labels()) {
        if (!label->IsWorldSpace() || label->DrawColor().a <= 0.0f) continue;
        const Vector3 view = camera->WorldToViewportPoint(label->transform().position(), aspect);
        // Drops labels behind the camera or too near it, before the depth is used in the division
        // below.
        if (view.z <= camera->nearClipPlane()) continue;
        // World height visible at the label's depth: a 60 degree view at depth 10 shows about 11.5
        // units.
        const float viewHeight = camera->orthographic()
                                     ? 2.0f * camera->orthographicSize()
                                     : 2.0f * std::tan(camera->fieldOfView() * kDeg2Rad * 0.5f) * view.z;
        // Pixels per point: 1080 pixels over 10 units, at 0.1 units a point and object scale 1,
        // gives 10.8.
        const float scale = screen.y / viewHeight * label->worldUnitsPerPoint() * label->transform().lossyScale().x;
        // Only place and size are taken from the object, not its rotation, so the text stays
        // upright and flat to the screen.
        const Matrix4 toScreen = glm::scale(glm::translate(Matrix4(1.0f), Vector3(view.x * screen.x, view.y * screen.y, 0)),
                                            Vector3(scale, scale, 1.0f));
        // With a rect the label lays out in it; without one it is placed by its alignment around the point.
        const RectTransform* rect = RectTransform::Of(label->gameObject());
        AddLabel(*label, toScreen, rect ? rect->rect() : Rect(), rect != nullptr && label->wordWrap());
    }
}

// These rects are already in pixels, hence the identity matrix. On a screen 1080 high, a rect at y
// 10 and 40 high has its lower edge at 1030.
void UIPass::AddGuiLabels(const Vector2& screen) {
    for (const GUILabel& label : GUI::labels()) {
        TextPiece piece;
        piece.text = label.text;
        piece.size = label.style.fontSize;
        piece.color = label.style.color;
        TextBlock block;
        // GUI rects count y down from the top; the batch counts up from the bottom.
        block.rect = Rect(label.rect.x, screen.y - label.rect.y - label.rect.height, label.rect.width, label.rect.height);
        block.alignment = label.style.alignment;
        text_.Draw({&piece, 1}, block, Matrix4(1.0f), batch_);
    }
}

int UIPass::Draw(const Vector2& screen) {
    batch_.Clear();
    AddWorldLabels(screen);
    if (const UISystem* ui = UISystem::Instance()) {
        for (const Canvas* canvas : ui->canvases()) {
            if (canvas->isRootCanvas()) AddCanvas(*canvas);
        }
    }
    AddGuiLabels(screen);
    if (batch_.empty()) return 0;
    // Comes after all text has been laid out, so glyphs the atlas gained on the way are in the
    // texture before it is sampled.
    atlas_.Upload();
    program_.Use();
    glUniform2f(uScreen_, screen.x, screen.y);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas_.texture());
    glUniform1i(uAtlas_, 0);
    // Must match kSpriteUnit, the unit on which the batch binds each run's texture.
    glUniform1i(uSprite_, 1);
    // This state is not put back afterwards; a pass that needs depth testing or culling has to
    // enable it itself, as the world pass does.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // the program writes premultiplied colour
    return batch_.Draw(kSpriteUnit);
}

}  // namespace engine::detail
