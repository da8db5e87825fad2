/*
 * Forwards four parameterless calls to the EndScreen found on this object or above it. Each one
 * resolves the screen through Parent() and does nothing when there is none, so the score reveal's
 * count-ups and the coin collect stay in EndScreen.
 */
#include "screens/EndScreenCallbacks.h"

#include "platform/object/GameObject.h"
#include "platform/object/TypeRegistry.h"
#include "screens/EndScreen.h"

void EndScreenCallbacks::Awake() {
    // A reference set in configuration wins; the search runs only when it is empty.
    if (!_parentScreen) _parentScreen = gameObject().GetComponentInParent<EndScreen>();
}

EndScreen* EndScreenCallbacks::parentScreen() const { return _parentScreen.Get(); }

// Repeats the search when Awake found no screen or has not run yet, and keeps the result.
// parentScreen() only reads the field and never searches.
EndScreen* EndScreenCallbacks::Parent() {
    if (!_parentScreen) _parentScreen = gameObject().GetComponentInParent<EndScreen>();
    return _parentScreen.Get();
}

void EndScreenCallbacks::AnimateScoreText() {
    if (EndScreen* screen = Parent()) screen->AnimateScoreText();
}

void EndScreenCallbacks::AnimateDistanceText() {
    if (EndScreen* screen = Parent()) screen->AnimateDistanceText();
}

void EndScreenCallbacks::AnimateCoinText() {
    if (EndScreen* screen = Parent()) screen->AnimateCoinText();
}

void EndScreenCallbacks::AnimateCoinCollect() {
    if (EndScreen* screen = Parent()) screen->AnimateCoinCollect();
}

void EndScreenCallbacks::RegisterType() {
    engine::TypeRegistry::Instance()
        .Register<EndScreenCallbacks>()
        .Field("parentScreen", &EndScreenCallbacks::_parentScreen)
        .Method("AnimateScoreText", &EndScreenCallbacks::AnimateScoreText)
        .Method("AnimateDistanceText", &EndScreenCallbacks::AnimateDistanceText)
        .Method("AnimateCoinText", &EndScreenCallbacks::AnimateCoinText)
        .Method("AnimateCoinCollect", &EndScreenCallbacks::AnimateCoinCollect);
}
