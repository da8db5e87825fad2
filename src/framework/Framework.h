#pragma once
// Framework (namespace Vellicor): the observable model, the serializer and the callback types the
// game builds on. RegisterFrameworkTypes() puts its components into the type registry (idempotent).

#include "framework/BoundCallback.h"
#include "framework/KVOModel.h"
#include "framework/KVOModelProxy.h"
#include "framework/KVOValue.h"
#include "framework/KeyValueChange.h"
#include "framework/KeyValueObservingOptions.h"
#include "framework/PrefsSerializer.h"
#include "framework/PropertyTable.h"
#include "framework/Serializable.h"
#include "framework/Serializer.h"
#include "framework/TypedKVOModel.h"

namespace Vellicor {

void RegisterFrameworkTypes();

}  // namespace Vellicor
