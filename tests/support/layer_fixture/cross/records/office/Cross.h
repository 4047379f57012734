#pragma once
#include "shell/main/Main.h"
