#pragma once
// Building a form's (or data module's) designed components in code as reading its form file
// would. While the scope lasts the root is loading: names given to its components do not
// become their captions or texts (a form file states those itself), and a form set Visible is
// shown only at the end. When the scope ends, every component of the tree gets Loaded, as
// after reading (labels size themselves then).
//
//   {
//       TDesignReadScope reading(this);
//       Edit = new TEdit(this);
//       Edit->SetName("edSize");   // Text stays empty
//       ...
//   }

#include "platform/classes/component.h"

class TDesignReadScope {
public:
    explicit TDesignReadScope(TComponent* Root) : FRoot(Root) { Root->SetLoading(true); }
    ~TDesignReadScope() { ComponentLoaded(FRoot); }
    TDesignReadScope(const TDesignReadScope&) = delete;
    TDesignReadScope& operator=(const TDesignReadScope&) = delete;

private:
    TComponent* FRoot;
};
