#include "framework/Framework.h"

#include "platform/object/TypeRegistry.h"

namespace Vellicor {

void RegisterFrameworkTypes() {
    // The abstract model first: the proxy and every game model name it as their base.
    engine::TypeRegistry::Instance().Register<KVOModel>();
    KVOModelProxy::RegisterType();
}

}  // namespace Vellicor
