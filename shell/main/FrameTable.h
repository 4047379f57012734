#pragma once
// The tile frames of the navigation window as data: each frame class with
// its navigation key (also the folder of its tile pictures below "Image")
// and its tiles in item order. Plain data, so the build's picture generator
// reads it too.
#include <string>
#include <vector>

struct TileDef {
    const char* name; // the main-menu item it stands for
    int group;        // -1: in no group
    int position;
    bool large;
    const char* subFrame = nullptr;  // a group tile: the frame it opens
    const char* headingZh = nullptr; // a heading tile: its text
    const char* headingEn = nullptr;
};

struct FrameDef {
    const char* cls;
    const char* key; // "CGGL/DJBB"
    std::vector<TileDef> tiles;
};

namespace FrameTable {
const std::vector<FrameDef>& frames();
// The frame class of that name; null when none.
const FrameDef* frame(const std::string& cls);
} // namespace FrameTable
