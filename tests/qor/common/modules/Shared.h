/*
 * Declares the singleton that the test program and the loaded assembly share.
 */
#pragma once

#include "qor/common/Singleton.h"

struct Scoreboard : Singleton<Scoreboard> {
    int points = 0;
};
