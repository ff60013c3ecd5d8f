#pragma once
// Registers the control, form and menu classes, so that form files and the component palette
// find them by name.

void RegisterControlClasses();
