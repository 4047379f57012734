#pragma once
// A data routine reaching up into the windows above it.
#include "core/windows/Root.h"
