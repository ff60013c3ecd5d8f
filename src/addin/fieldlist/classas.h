#pragma once
// Class tests by the run-time class information: a walk up the metaclass chain, which costs
// less than a dynamic_cast across the shared libraries the classes live in. The loops of the
// field list window (every component of a module, every window under a drag) use it.

#include "platform/classes/object.h"

// The object as a T when its class is T or a descendant; none otherwise or for none.
template <class T> T* ClassAs(TObject* Object) {
    return Object && Object->InheritsFrom(T::ClassInfo()) ? static_cast<T*>(Object) : nullptr;
}
