#pragma once
// The data classes' entry in the class registry.

// Registers the field, dataset and data source classes; RegisterStandardClasses calls it.
void RegisterDbClasses();
