/*
 * Defines the shared news switch, which starts out allowing the check.
 */
#include "addin/settings/globals.h"

bool NoWWW = false;
