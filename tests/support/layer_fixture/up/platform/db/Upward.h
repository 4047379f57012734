#pragma once
#include "core/data/DataModule.h"
