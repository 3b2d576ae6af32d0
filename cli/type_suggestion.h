// The -t name info suggests for an image: its mapping, or the mapper of its chip.
#pragma once

#include "engine/engine.h"
#include "rom/header_report.h"

const char* suggestedTypeName(RomType type, SuggestedChip chip);
