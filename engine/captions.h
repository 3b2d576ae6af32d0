// The caption texts the conversions put over the address in each label. Internal to the
// engine; touches nothing.
#pragma once

// Fixed texts that a Conversion refers to by pointer, so passing a result around copies no string.
// The arrays last as long as the program, and being inline each has one address across all source
// files, which lets code recognise a caption by comparing pointers.
inline constexpr char CaptionSnesLoRom[] = "SNES LoROM";
inline constexpr char CaptionSnesHiRom[] = "SNES HiROM";
inline constexpr char CaptionSnesExLoRom[] = "SNES ExLoROM";
inline constexpr char CaptionSnesExHiRom[] = "SNES ExHiROM";
inline constexpr char CaptionSnesRam[] = "SNES RAM";
inline constexpr char CaptionSnesVram[] = "SNES VRAM";
inline constexpr char CaptionSnesSram[] = "SNES SRAM";
inline constexpr char CaptionSnesReserved[] = "SNES Reserved";
inline constexpr char CaptionSnesInvalid[] = "SNES Invalid";
inline constexpr char CaptionSnesNotApplicable[] = "SNES N/A";

inline constexpr char CaptionPcFileAddress[] = "PC File Address";
// On a board the number under this caption is a position in cartridge RAM, already folded to the
// declared size, not a position in the ROM file.
inline constexpr char CaptionPcSramOffset[] = "PC SRAM Offset";
inline constexpr char CaptionPcNotApplicable[] = "PC N/A";
inline constexpr char CaptionPcInvalid[] = "PC Invalid";
inline constexpr char CaptionZsnesZst[] = "ZSNES ZST";
inline constexpr char CaptionZsnesNotApplicable[] = "ZSNES N/A";
inline constexpr char CaptionZsnesInvalid[] = "ZSNES Invalid";

// The added mappers (zorvane-cli only).
inline constexpr char CaptionSnesSa1[] = "SNES SA-1";
inline constexpr char CaptionSnesSuperFx[] = "SNES SuperFX";
inline constexpr char CaptionSnesNoRom[] = "SNES NoROM";
inline constexpr char CaptionSnesIram[] = "SNES I-RAM";
// boardWindow looks for this array by address, not by text: an SA-1 answer carrying an equal
// string from elsewhere would miss the folding into declared BW-RAM.
inline constexpr char CaptionSnesBwRam[] = "SNES BW-RAM";
inline constexpr char CaptionIramOffset[] = "I-RAM Offset";
inline constexpr char CaptionGsuCache[] = "GSU Cache";
inline constexpr char CaptionSnesSdd1[] = "SNES S-DD1";
inline constexpr char CaptionSnesSpc7110[] = "SNES SPC7110";
inline constexpr char CaptionSpc7110Decompressed[] = "SPC7110 Decompressed";

// What a board shows where it decodes nothing (--board only).
inline constexpr char CaptionSnesOpenBus[] = "SNES Open Bus";
