// The texts the mapping detection is reported with: the window's message boxes and
// zorvane-cli detect show the same words. Platform-free.
#pragma once

#include "rom/rom_detect.h"

extern const char CannotOpenRomText[]; // the file did not open or is no image
extern const char CannotOpenRomCaption[];
extern const char UnknownFormatText[]; // neither place holds an internal header
extern const char UnknownFormatCaption[];

// What a notice says about a game whose chip can move what a bank shows.
struct RomNoticeText {
    const char* chip; // the chip's name, zorvane-cli's JSON value
    const char* caption;
    const char* text;
};

// The texts of a notice; all null for NoNotice.
const RomNoticeText& romNoticeText(RomNotice notice);
