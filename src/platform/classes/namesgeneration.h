#pragma once
// A count that moves on with every change of which components there are, who owns them and
// what they are named: a list of components by name made at one count holds while it stays.
//
// Main thread only, as the components it counts.

#include <cstdint>

std::uint64_t NamesGeneration();
