/*
 * Accepts an effects status and ignores it, so calls change nothing.
 */
#include "creatures/tempTest.h"

void tempTest::setEffects(int /*Status*/) {}
