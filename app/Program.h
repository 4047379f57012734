#pragma once

// The program entry: both executables call it after choosing the language.
int HalvantaMain(int argc, char** argv, bool english);
