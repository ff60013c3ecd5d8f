#pragma once

#include "platform/classes/object.h"

#include <string>

// An object that can copy another of its kind and be streamed through its published properties.
class TPersistent : public TObject {
    ZV_CLASS(TPersistent, TObject)

    // Copies Source; the default asks Source to AssignTo this, and fails when neither can.
    virtual void Assign(TPersistent* Source);
    virtual std::string GetNamePath() const { return ClassName(); }

protected:
    virtual void AssignTo(TPersistent* Dest);
};
