// The detection's message table: one home for each text the window and zorvane-cli report a
// detection with. Touches nothing.
#include "rom/detection_messages.h"

const char CannotOpenRomText[] = "Could not access ROM!";
const char CannotOpenRomCaption[] = "Cannot open ROM!";
const char UnknownFormatText[] = "Cannot determine ROM memory map type.";
const char UnknownFormatCaption[] = "Unknown ROM format...";

// In RomNotice order.
static const RomNoticeText NoticeTexts[] = {
    {nullptr, nullptr, nullptr},
    {"SA-1", "SA-1 ROM Detected!",
     "This game uses the SA-1 MMC chip, which can use bank switching to change which parts of "
     "the ROM are accessed for a given bank. Address conversion may not always be accurate."},
    {"S-DD1", "S-DD1 ROM Detected!",
     "This game uses the S-DD1 MMC chip, which can use bank switching to change which parts of "
     "the ROM are accessed for a given bank. Address conversion may not be accurate."},
};

const RomNoticeText& romNoticeText(RomNotice notice) {
    return notice < sizeof NoticeTexts / sizeof NoticeTexts[0] ? NoticeTexts[notice]
                                                               : NoticeTexts[NoNotice];
}
