/*
 * Entry for the Chinese build: HalvantaMain with english set to false.
 */
#include "app/Program.h"

int main(int argc, char** argv) { return HalvantaMain(argc, argv, false); }
