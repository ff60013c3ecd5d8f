#include "host/inspector/handlerchange.h"

#include "host/designer/designer.h"
#include "host/project/formstore.h"
#include "host/project/idesite.h"
#include "host/project/module.h"

#include "platform/classes/component.h"
#include "platform/rtl/exceptions.h"

namespace host {

std::size_t THandlerChange::Bytes() const {
    return sizeof(*this) + FComponent.size() + FEvent.size() + FBefore.Handler.size() +
           FBefore.Source.size() + FAfter.Handler.size() + FAfter.Source.size();
}

void THandlerChange::Apply(const TState& state) {
    TComponent& root = FDesigner->Root();
    TComponent* component = FComponent.empty() ? &root : FDesigner->FindComponent(FComponent);
    if (!component)
        throw Exception("The component " + FComponent + " is no longer on " + root.Name());
    FDesigner->Module().SetSource(state.Source);
    FDesigner->Module().Ide().FormStore().SetHandlerName(*component, FEvent, state.Handler, false);
    FDesigner->Modified();
}

} // namespace host
