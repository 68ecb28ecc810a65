/*
 * Defines the process-wide flag, which stays false until something sets it.
 */
#include "noClearScreen.h"

bool noClearScreen = false;
