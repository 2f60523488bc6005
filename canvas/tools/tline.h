#pragma once
#include "canvas/tools/tshapes.h"
