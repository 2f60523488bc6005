#pragma once
#include "canvas/tools/tpen.h"
