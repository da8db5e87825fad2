/*
 * Holds one program-wide copy of the screen metrics, which reads as 540 by 960 with density 0
 * before the first Set and after Reset.
 */
#include "platform/input/Screen.h"

namespace engine {

namespace {
ScreenMetrics g_metrics;
}

int Screen::width() { return g_metrics.width; }
int Screen::height() { return g_metrics.height; }
float Screen::dpi() { return g_metrics.dpi; }
const ScreenMetrics& Screen::metrics() { return g_metrics; }
void Screen::Set(const ScreenMetrics& metrics) { g_metrics = metrics; }
void Screen::Reset() { g_metrics = ScreenMetrics{}; }

}  // namespace engine
