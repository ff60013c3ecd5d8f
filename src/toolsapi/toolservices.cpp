/*
 * Defines the one services pointer, null until the IDE sets it.
 */
#include "toolsapi/toolservices.h"

TIToolServices* ToolServices = nullptr;
