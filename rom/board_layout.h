// The board an image's header declares, for board conversions: the image's ROM size and
// the declared SRAM size. Touches only the records it is given.
#pragma once

#include "engine/board_model.h"
#include "rom/header_report.h"

// False, leaving board as it was, when the report chose no header.
bool boardLayoutOf(const HeaderReport& report, BoardLayout& board);
