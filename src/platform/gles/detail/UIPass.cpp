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

UIPass::UIPass() : text_(atlas_) {
    mesh_.vertices.reserve(256);
    mesh_.indices.reserve(512);
    graphics_.reserve(256);
    pieces_.reserve(64);
    spriteAspects_.reserve(32);
}

bool UIPass::Init(const std::filesystem::path& font) {
    atlas_.Load(font);  // without the font, boxes still draw
    if (!program_.Build("ui", kUIVertex, kUIFragment)) return false;
    uScreen_ = program_.Uniform("uScreen");
    uAtlas_ = program_.Uniform("uAtlas");
    return true;
}

float UIPass::SpriteAspect(std::string_view name) {
    for (const auto& [n, aspect] : spriteAspects_) {
        if (n == name) return aspect;
    }
    float aspect = 1.0f;
    if (const auto sprite = Resources::Load<Sprite>(name); sprite && sprite->size().y > 0.0f)
        aspect = sprite->size().x / sprite->size().y;
    spriteAspects_.emplace_back(std::string(name), aspect);
    return aspect;
}

void UIPass::AddImage(const Image& image, const Matrix4& toScreen) {
    image.BuildMesh(mesh_);
    const Color color = image.DrawColor();
    const Vector2 white{atlas_.whiteU(), atlas_.whiteV()};
    const std::uint32_t base = batch_.vertexCount();
    for (const UIVertex& v : mesh_.vertices) {
        const Vector4 p = toScreen * Vector4(v.position, 0.0f, 1.0f);
        batch_.AddVertex({p.x, p.y}, white, color);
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
        piece.color = s.hasColor ? Color(s.color.r, s.color.g, s.color.b, s.color.a * own.a) : own;
        piece.bold = s.bold;
        piece.italic = s.italic;
        piece.underline = s.underline;
        piece.strikethrough = s.strikethrough;
        if (run.kind == TextRun::Kind::Sprite) {
            piece.sprite = true;
            piece.spriteAspect = SpriteAspect(rich.SpriteName(run));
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
    if (label.autoSize() && rect.width > 0.0f && rect.height > 0.0f) FitSize(label, block);
    text_.Draw(pieces_, block, toScreen, batch_);
}

// Scales the pieces so that the label's base size lies in its bounds and the text fits the rect
// (the largest size that fits, found by halving; the smallest bound when nothing fits).
void UIPass::FitSize(const TextLabel& label, const TextBlock& block) {
    const float base = label.fontSize() > 0.0f ? label.fontSize() : 1.0f;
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
        if (view.z <= camera->nearClipPlane()) continue;
        const float viewHeight = camera->orthographic()
                                     ? 2.0f * camera->orthographicSize()
                                     : 2.0f * std::tan(camera->fieldOfView() * kDeg2Rad * 0.5f) * view.z;
        const float scale = screen.y / viewHeight * label->worldUnitsPerPoint() * label->transform().lossyScale().x;
        const Matrix4 toScreen = glm::scale(glm::translate(Matrix4(1.0f), Vector3(view.x * screen.x, view.y * screen.y, 0)),
                                            Vector3(scale, scale, 1.0f));
        // With a rect the label lays out in it; without one it is placed by its alignment around the point.
        const RectTransform* rect = RectTransform::Of(label->gameObject());
        AddLabel(*label, toScreen, rect ? rect->rect() : Rect(), rect != nullptr && label->wordWrap());
    }
}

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
    atlas_.Upload();
    program_.Use();
    glUniform2f(uScreen_, screen.x, screen.y);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas_.texture());
    glUniform1i(uAtlas_, 0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    return batch_.Draw();
}

}  // namespace engine::detail
