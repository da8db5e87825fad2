/*
 * Creates the WebGL 2 context on the page's canvas, keeps the canvas's pixel size in step with its
 * layout, and relays the loss and return of the context. Open builds the object once the context
 * is current and measures it before handing it out. Later Measure calls refresh what the size and
 * position getters return. The browser's callbacks reach the object through a raw pointer until
 * the destructor clears them.
 */
#include "platform/web/WebCanvas.h"

#include "platform/core/Log.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

namespace engine {

std::unique_ptr<WebCanvas> WebCanvas::Open() {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.antialias = EM_TRUE;
    // Screenshots read the frame back after drawing it.
    attributes.preserveDrawingBuffer = EM_FALSE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kSelector, &attributes);
    if (context <= 0) {
        Log::Error("this browser gives no WebGL 2 context on {} (error {}); the game needs WebGL 2", kSelector,
                   static_cast<int>(context));
        EM_ASM({ if (Module["lanesNoWebGL"]) Module["lanesNoWebGL"](); });
        return nullptr;
    }
    if (emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
        Log::Error("the WebGL 2 context of {} cannot be made current", kSelector);
        // No WebCanvas owns the context yet, so it has to be released by hand here.
        emscripten_webgl_destroy_context(context);
        return nullptr;
    }
    std::unique_ptr<WebCanvas> canvas(new WebCanvas(static_cast<int>(context)));
    canvas->Measure();
    return canvas;
}

WebCanvas::WebCanvas(int context) : context_(context) {
    emscripten_set_webglcontextlost_callback(kSelector, this, EM_FALSE, &WebCanvas::OnContextEvent);
    emscripten_set_webglcontextrestored_callback(kSelector, this, EM_FALSE, &WebCanvas::OnContextEvent);
}

WebCanvas::~WebCanvas() {
    // The callbacks go first, since they hold a raw pointer to this object.
    emscripten_set_webglcontextlost_callback(kSelector, nullptr, EM_FALSE, nullptr);
    emscripten_set_webglcontextrestored_callback(kSelector, nullptr, EM_FALSE, nullptr);
    emscripten_webgl_destroy_context(context_);
}

int WebCanvas::OnContextEvent(int type, const void*, void* self) {
    auto* canvas = static_cast<WebCanvas*>(self);
    if (type == EMSCRIPTEN_EVENT_WEBGLCONTEXTLOST) {
        Log::Warning("the browser took the WebGL context away; drawing stops until it is back");
        canvas->lost_ = true;
        return EM_TRUE;  // asks the browser to restore it
    }
    canvas->lost_ = false;
    // Made current before the signal is raised, so that listeners can issue GL calls at once.
    emscripten_webgl_make_context_current(canvas->context_);
    Log::Info("the WebGL context is back; sending everything to it again");
    canvas->contextReplaced_();
    return true;
}

void WebCanvas::Measure() {
    double cssWidth = 0.0;
    double cssHeight = 0.0;
    // When the query fails, the last known size, ratio and position stay in use.
    if (emscripten_get_element_css_size(kSelector, &cssWidth, &cssHeight) != EMSCRIPTEN_RESULT_SUCCESS) return;
    const double ratio = std::max(emscripten_get_device_pixel_ratio(), 0.5);
    // 390 CSS pixels at a ratio of 2.625 give 1023.75, rounded to 1024. A collapsed canvas of 0
    // still gives 1, so neither side is ever zero.
    const int width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
    const int height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
    pixelRatio_ = static_cast<float>(ratio);
    cssLeft_ = EM_ASM_DOUBLE({ return document.querySelector(UTF8ToString($0)).getBoundingClientRect().left; }, kSelector);
    cssTop_ = EM_ASM_DOUBLE({ return document.querySelector(UTF8ToString($0)).getBoundingClientRect().top; }, kSelector);
    // Setting a canvas's size clears it even when the numbers are the same. The position is
    // refreshed before this return because the canvas can move without changing size.
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    emscripten_set_canvas_element_size(kSelector, width_, height_);
}

}  // namespace engine
