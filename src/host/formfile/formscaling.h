#pragma once
// A Lazarus form designed at another pixel density than the screen's (DesignTimePPI, or
// PixelsPerInch, other than 96) is scaled to the screen's as it is read, as the Lazarus
// component library scales it for a program that asks for its scaling (and for its own IDE):
// positions, sizes, spacings, size limits and fonts. What is written back of a changed value
// is scaled back to the file's density, so that the file stays at its own.

#include "formtext/formdoc.h"
#include "host/formfile/formprops.h"

#include <vector>

class TComponent;

namespace formscaling {

// The screen's density, which the stand-in's layout is measured at.
constexpr int ScreenPPI = 96;

// The density a form's files were designed at, the last one that says first; ScreenPPI when
// none says or the form is not Scaled.
int DesignPPI(const std::vector<const FormDocument*>& files);

// Scales the controls of a form that was just read, root included, from FromPPI to the screen.
void ScaleForm(TComponent* root, int FromPPI);

// The value a leaf's property is written with into a file designed at FilePPI: the screen's
// value scaled back for a property that scaling changed, else Value as it is.
FormValue FileValue(const formprops::TLeaf& Leaf, const TComponent* Root, int FilePPI,
                    FormValue Value);

} // namespace formscaling
