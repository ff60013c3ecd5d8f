/*
 * Defines the one planner pointer, null until an add-in sets it.
 */
#include "toolsapi/dropplans.h"

TIDropPlanner* DropPlanner = nullptr;
