#pragma once
#include "core/DataModule.h"
