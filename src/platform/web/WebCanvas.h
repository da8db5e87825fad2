#pragma once
// WebCanvas: the page's canvas with a WebGL 2 context (GL ES 3.0) that the renderer draws into; its
// backing store follows the canvas's size on the page times devicePixelRatio.

#include "platform/core/Signal.h"

#include <memory>
#include <string>

namespace engine {

class WebCanvas {
public:
    static constexpr const char* kSelector = "#canvas";

    // None (with the reason logged) when the browser gives no WebGL 2 context.
    static std::unique_ptr<WebCanvas> Open();
    ~WebCanvas();
    WebCanvas(const WebCanvas&) = delete;
    WebCanvas& operator=(const WebCanvas&) = delete;

    // The drawable area in device pixels, as of the last Measure.
    int drawableWidth() const { return width_; }
    int drawableHeight() const { return height_; }
    // Device pixels per CSS pixel.
    float pixelRatio() const { return pixelRatio_; }
    // The canvas's top-left corner in the page's viewport, CSS pixels (it is centred on wide screens).
    double cssLeft() const { return cssLeft_; }
    double cssTop() const { return cssTop_; }
    // Matches the backing store to the canvas's place on the page; once per frame.
    void Measure();
    // The browser shows the frame when the animation-frame callback returns.
    void Swap() {}
    std::string driver() const { return "webgl2"; }

    // Raised once the browser hands back a context it had taken away; every GL object is gone.
    Signal<>& contextReplaced() { return contextReplaced_; }

private:
    explicit WebCanvas(int context);
    static int OnContextEvent(int type, const void* event, void* self);

    int context_ = 0;  // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE
    int width_ = 1;
    int height_ = 1;
    float pixelRatio_ = 1.0f;
    double cssLeft_ = 0.0;
    double cssTop_ = 0.0;
    bool lost_ = false;
    Signal<> contextReplaced_;
};

}  // namespace engine
