// Both conversions, case by case: each mapping type with and without the copier header,
// the special SNES regions and the validity of PC offsets. Each case is typed into a
// field of a fresh state, as the user would, with the window's re-entry in place.
#include <gtest/gtest.h>

#include <string>

#include "engine/engine.h"
#include "recording_view.h"

// Drives the converter from either field and compares everything the user would see with tables of
// expected results. Each table row goes to checkConversion, which sets up a ConverterState,
// attaches a RecordingView to it, types the input and then checks addresses, labels and fields.
// The header choice of a row decides whether it runs with the copier header, without it, or both
// ways with the same expected result. The last two tests skip that helper and type into a default
// state to check how zero is written when a side has no address.
enum HeaderUse { WithHeader, WithoutHeader, EitherHeader };

// The addresses are those held after the conversion, which can differ from the input: 00:0100 ends
// as 0x7E0100, its work RAM address. A side without an address is expected to be 0, while the
// typed side keeps its number even when it is invalid. The captions are only the first line of a
// label; checkConversion adds the address line.
struct Case {
    RomType type;
    HeaderUse header;
    const char* input;
    uint32_t snes; // snesAddress afterwards
    const char* snesCaption;
    uint32_t pc; // pcAddress afterwards
    const char* pcCaption;
};

static std::string describe(const Case& c, bool header) {
    return std::string("type ") + std::to_string(c.type) + (header ? " header " : " no header ") +
           "input " + c.input;
}

// An EitherHeader row passes through the loop twice and so also proves that the header has no
// effect on it. The mapping and header are set before anything is typed, and each pass gets its
// own state and view, so no result carries over from one row or pass to the next.
static void checkConversion(const Case& c, EditedSide from) {
    for (bool header : {true, false}) {
        if ((c.header == WithHeader && !header) || (c.header == WithoutHeader && header))
            continue;
        SCOPED_TRACE(describe(c, header));
        ConverterState state;
        state.romType = c.type;
        state.includeCopierHeader = header;
        forceBothSides(state);
        RecordingView view(state);
        view.type(from, c.input);

        EXPECT_EQ(state.snesAddress, c.snes);
        EXPECT_EQ(state.pcAddress, c.pc);
        EXPECT_EQ(view.labelText[SnesSide], label(c.snesCaption, c.snes));
        EXPECT_EQ(view.labelText[PcSide], label(c.pcCaption, c.pc));
        const EditedSide other = from == SnesSide ? PcSide : SnesSide;
        // formatResults is left at its default here, so the written field is expected in bank
        // form. For an invalid input the expected address is 0 and the field must read $00:0000,
        // not stay empty.
        EXPECT_EQ(view.field[other], bankForm(from == SnesSide ? c.pc : c.snes));
        EXPECT_EQ(view.field[from], c.input); // the edited field keeps what was typed
        // The converter has written the other field by now; that write must not count as an edit
        // of that side.
        EXPECT_EQ(state.lastEdited, from);
    }
}

// Lo serves both LoRom and LoRomUpper, which differ in the banks they give for a PC offset and not
// in their caption.
static const char* const Lo = "SNES LoROM";
static const char* const Hi = "SNES HiROM";
static const char* const ExLo = "SNES ExLoROM";
static const char* const ExHi = "SNES ExHiROM";
static const char* const File = "PC File Address";
static const char* const Ram = "SNES RAM";
static const char* const Zst = "ZSNES ZST";
static const char* const Sram = "SNES SRAM";
static const char* const SramOffset = "PC SRAM Offset";
static const char* const Reserved = "SNES Reserved";
static const char* const PcNa = "PC N/A";

// The LoROM rows take 32 KiB per bank and ignore the top address bit, so 40:0000 and 40:8000 both
// give 0x40 * 0x8000 + 0x200 = 0x200200. The HiROM rows keep the low 22 bits: 40:1234 gives 0x1234
// + 0x200 = 0x1434. In the Ex mappings banks from 80 up reach the first 4 MiB and the lower banks
// the part after it, so ExHiROM 3E:8000 gives 0x3E8000 + 0x400000 + 0x200 = 0x7E8200.
TEST(ConvertFromSnes, RomMappings) {
    const Case cases[] = {
        {LoRom, WithHeader, "00:8000", 0x008000, Lo, 0x000200, File},
        {LoRom, WithHeader, "80:8000", 0x808000, Lo, 0x000200, File},
        {LoRom, WithHeader, "01:8000", 0x018000, Lo, 0x008200, File},
        {LoRom, WithHeader, "6F:FFFF", 0x6FFFFF, Lo, 0x3801FF, File},
        {LoRom, WithHeader, "F0:8000", 0xF08000, Lo, 0x380200, File},
        {LoRom, WithHeader, "40:0000", 0x400000, Lo, 0x200200, File},
        {LoRom, WithHeader, "40:8000", 0x408000, Lo, 0x200200, File},
        {LoRom, WithoutHeader, "00:8000", 0x008000, Lo, 0x000000, File},
        {LoRom, WithoutHeader, "FF:FFFF", 0xFFFFFF, Lo, 0x3FFFFF, File},
        {LoRomUpper, WithHeader, "80:8000", 0x808000, Lo, 0x000200, File},
        {LoRomUpper, WithHeader, "FF:FFFF", 0xFFFFFF, Lo, 0x4001FF, File},
        {LoRomUpper, WithoutHeader, "00:8000", 0x008000, Lo, 0x000000, File},
        {HiRom, WithHeader, "C0:0000", 0xC00000, Hi, 0x000200, File},
        {HiRom, WithHeader, "40:1234", 0x401234, Hi, 0x001434, File},
        {HiRom, WithHeader, "00:8000", 0x008000, Hi, 0x008200, File},
        {HiRom, WithHeader, "80:8000", 0x808000, Hi, 0x008200, File},
        {HiRom, WithHeader, "FF:FFFF", 0xFFFFFF, Hi, 0x4001FF, File},
        {HiRom, WithoutHeader, "C0:0000", 0xC00000, Hi, 0x000000, File},
        {ExLoRom, WithHeader, "80:8000", 0x808000, ExLo, 0x000200, File},
        {ExLoRom, WithHeader, "00:8000", 0x008000, ExLo, 0x400200, File},
        {ExLoRom, WithHeader, "7D:FFFF", 0x7DFFFF, ExLo, 0x7F01FF, File},
        {ExLoRom, WithoutHeader, "00:8000", 0x008000, ExLo, 0x400000, File},
        {ExHiRom, WithHeader, "C0:0000", 0xC00000, ExHi, 0x000200, File},
        {ExHiRom, WithHeader, "40:0000", 0x400000, ExHi, 0x400200, File},
        {ExHiRom, WithHeader, "3E:8000", 0x3E8000, ExHi, 0x7E8200, File},
        {ExHiRom, WithoutHeader, "40:0000", 0x400000, ExHi, 0x400000, File},
        {ExHiRom, WithoutHeader, "3F:FFFF", 0x3FFFFF, ExHi, 0x7FFFFF, File},
    };
    for (const Case& c : cases)
        checkConversion(c, SnesSide);
}

// VRAM addresses count words and file offsets count bytes: 7FFF gives 0x7FFF * 2 + 0x20C13 =
// 0x30C11. Work RAM is bytewise from 0xC13. An invalid address is still kept and shown on the SNES
// side.
TEST(ConvertFromSnes, SavestateMappingsIgnoreTheHeader) {
    const Case cases[] = {
        {ZsnesVram, EitherHeader, "0000", 0x0000, "SNES VRAM", 0x020C13, Zst},
        {ZsnesVram, EitherHeader, "7FFF", 0x7FFF, "SNES VRAM", 0x030C11, Zst},
        {ZsnesVram, EitherHeader, "8000", 0x8000, "SNES Invalid", 0, "ZSNES N/A"},
        {ZsnesVram, EitherHeader, "7E:0000", 0x7E0000, "SNES Invalid", 0, "ZSNES N/A"},
        {ZsnesRam, EitherHeader, "7E:0000", 0x7E0000, Ram, 0x000C13, Zst},
        {ZsnesRam, EitherHeader, "00:0100", 0x7E0100, Ram, 0x000D13, Zst},
        {ZsnesRam, EitherHeader, "12:8000", 0x128000, "SNES Invalid", 0, "ZSNES N/A"},
        {ZsnesRam, EitherHeader, "70:0000", 0x700000, Sram, 0, SramOffset},
    };
    for (const Case& c : cases)
        checkConversion(c, SnesSide);
}

// These regions win over the ROM mapping and take no header. HiROM SRAM has 8 KiB per bank, so
// 3F:7FFF gives 0xF * 0x2000 + 0x1FFF = 0x1FFFF; LoROM SRAM has 32 KiB, so 71:1234 gives 0x8000 +
// 0x1234 = 0x9234. SRAM keeps the bank that was typed, while registers and reserved areas lose it.
// The last rows guard the edges, where an address next to a region must still convert as ROM.
TEST(ConvertFromSnes, SpecialRegions) {
    const Case cases[] = {
        // Work RAM and its low mirror, which shows its 7E address.
        {LoRom, EitherHeader, "00:0100", 0x7E0100, Ram, 0x000D13, Zst},
        {LoRom, EitherHeader, "00:1FFF", 0x7E1FFF, Ram, 0x002C12, Zst},
        {LoRom, EitherHeader, "BF:0000", 0x7E0000, Ram, 0x000C13, Zst},
        {LoRom, EitherHeader, "7E:0000", 0x7E0000, Ram, 0x000C13, Zst},
        {LoRom, EitherHeader, "7F:FFFF", 0x7FFFFF, Ram, 0x020C12, Zst},
        {HiRom, EitherHeader, "7F:8000", 0x7F8000, Ram, 0x018C13, Zst},
        // Registers and reserved areas show bank 00 whatever system bank reached them.
        {LoRom, EitherHeader, "80:2100", 0x002100, "SNES INIDISP", 0, PcNa},
        {LoRom, EitherHeader, "3F:2100", 0x002100, "SNES INIDISP", 0, PcNa},
        {ExHiRom, EitherHeader, "00:4352", 0x004352, "SNES A1T5L", 0, PcNa},
        {LoRom, EitherHeader, "00:2000", 0x002000, Reserved, 0, PcNa},
        {LoRom, EitherHeader, "00:2144", 0x002144, Reserved, 0, PcNa},
        {LoRom, EitherHeader, "00:420E", 0x00420E, Reserved, 0, PcNa},
        {LoRom, EitherHeader, "00:4307", 0x004307, Reserved, 0, PcNa},
        {LoRom, EitherHeader, "00:4380", 0x004380, Reserved, 0, PcNa},
        {LoRom, EitherHeader, "00:5FFF", 0x005FFF, Reserved, 0, PcNa},
        // 6000-7FFF of the system banks: reserved, or HiROM SRAM in 30-3F and B0-BF.
        {LoRom, EitherHeader, "20:6000", 0x006000, Reserved, 0, PcNa},
        {LoRomUpper, EitherHeader, "20:6000", 0x006000, Reserved, 0, PcNa},
        {HiRom, EitherHeader, "20:6000", 0x006000, Reserved, 0, PcNa},
        {ExLoRom, EitherHeader, "20:6000", 0x006000, Reserved, 0, PcNa},
        {ExHiRom, EitherHeader, "AF:7FFF", 0x007FFF, Reserved, 0, PcNa},
        {ZsnesRam, EitherHeader, "20:6000", 0x006000, Reserved, 0, PcNa},
        {LoRom, EitherHeader, "30:6000", 0x006000, Reserved, 0, PcNa},
        {HiRom, EitherHeader, "30:6000", 0x306000, Sram, 0x00000, SramOffset},
        {HiRom, EitherHeader, "3F:7FFF", 0x3F7FFF, Sram, 0x1FFFF, SramOffset},
        {HiRom, EitherHeader, "B1:6000", 0xB16000, Sram, 0x02000, SramOffset},
        {ExHiRom, EitherHeader, "BF:6000", 0xBF6000, Sram, 0x1E000, SramOffset},
        // LoROM SRAM in 70-7D below 8000, except under the HiROM mappings.
        {LoRom, EitherHeader, "70:0000", 0x700000, Sram, 0x00000, SramOffset},
        {LoRom, EitherHeader, "71:1234", 0x711234, Sram, 0x09234, SramOffset},
        {LoRom, EitherHeader, "7D:7FFF", 0x7D7FFF, Sram, 0x6FFFF, SramOffset},
        {ExLoRom, EitherHeader, "70:0000", 0x700000, Sram, 0x00000, SramOffset},
        {LoRom, WithHeader, "70:8000", 0x708000, Lo, 0x380200, File},
        {HiRom, WithHeader, "70:0000", 0x700000, Hi, 0x300200, File},
        {ExHiRom, WithHeader, "70:0000", 0x700000, ExHi, 0x700200, File},
        // Outside the system banks nothing is special.
        {LoRom, WithHeader, "5F:2100", 0x5F2100, Lo, 0x2FA300, File},
        {HiRom, WithHeader, "C0:2100", 0xC02100, Hi, 0x002300, File},
        {LoRom, WithHeader, "40:0100", 0x400100, Lo, 0x200300, File},
    };
    for (const Case& c : cases)
        checkConversion(c, SnesSide);
}

// With a header, the first valid offset is 0x200 and each upper limit moves up by 0x200. LoRom
// changes from bank 6F to F0 at 0x380200, since 70-7D hold SRAM below 8000 and 7E-7F are work RAM.
// ExHiROM has holes for the same reason: 0x7E0000 without a header would fall in bank 7E, and only
// the upper halves of the last two banks can be reached, through 3E and 3F. So 7E0200 to 7E81FF is
// invalid and 7E8200 gives 3E:8000.
TEST(ConvertFromPc, RomMappingsAndTheirLimits) {
    const char* const Na = "SNES N/A";
    const char* const Invalid = "PC Invalid";
    const Case cases[] = {
        {LoRom, WithHeader, "1FF", 0, Na, 0x1FF, Invalid},
        {LoRom, WithHeader, "200", 0x008000, Lo, 0x200, File},
        {LoRom, WithHeader, "3801FF", 0x6FFFFF, Lo, 0x3801FF, File},
        {LoRom, WithHeader, "380200", 0xF08000, Lo, 0x380200, File},
        {LoRom, WithHeader, "4001FF", 0xFFFFFF, Lo, 0x4001FF, File},
        {LoRom, WithHeader, "400200", 0, Na, 0x400200, Invalid},
        {LoRom, WithoutHeader, "0", 0x008000, Lo, 0, File},
        {LoRom, WithoutHeader, "3FFFFF", 0xFFFFFF, Lo, 0x3FFFFF, File},
        {LoRom, WithoutHeader, "400000", 0, Na, 0x400000, Invalid},
        {LoRomUpper, WithHeader, "200", 0x808000, Lo, 0x200, File},
        {LoRomUpper, WithHeader, "1FF", 0, Na, 0x1FF, Invalid},
        {LoRomUpper, WithoutHeader, "3FFFFF", 0xFFFFFF, Lo, 0x3FFFFF, File},
        {HiRom, WithHeader, "200", 0xC00000, Hi, 0x200, File},
        {HiRom, WithHeader, "4001FF", 0xFFFFFF, Hi, 0x4001FF, File},
        {HiRom, WithHeader, "400200", 0, Na, 0x400200, Invalid},
        {HiRom, WithoutHeader, "0", 0xC00000, Hi, 0, File},
        {ExLoRom, WithHeader, "200", 0x808000, ExLo, 0x200, File},
        {ExLoRom, WithHeader, "4001FF", 0xFFFFFF, ExLo, 0x4001FF, File},
        {ExLoRom, WithHeader, "400200", 0x008000, ExLo, 0x400200, File},
        {ExLoRom, WithHeader, "7F01FF", 0x7DFFFF, ExLo, 0x7F01FF, File},
        {ExLoRom, WithHeader, "7F0200", 0, Na, 0x7F0200, Invalid},
        {ExLoRom, WithoutHeader, "7EFFFF", 0x7DFFFF, ExLo, 0x7EFFFF, File},
        {ExHiRom, WithHeader, "200", 0xC00000, ExHi, 0x200, File},
        {ExHiRom, WithHeader, "1FF", 0, Na, 0x1FF, Invalid},
        {ExHiRom, WithHeader, "400200", 0x400000, ExHi, 0x400200, File},
        {ExHiRom, WithHeader, "7E01FF", 0x7DFFFF, ExHi, 0x7E01FF, File},
        {ExHiRom, WithHeader, "7E0200", 0, Na, 0x7E0200, Invalid},
        {ExHiRom, WithHeader, "7E81FF", 0, Na, 0x7E81FF, Invalid},
        {ExHiRom, WithHeader, "7E8200", 0x3E8000, ExHi, 0x7E8200, File},
        {ExHiRom, WithHeader, "7F01FF", 0x3EFFFF, ExHi, 0x7F01FF, File},
        {ExHiRom, WithHeader, "7F0200", 0, Na, 0x7F0200, Invalid},
        {ExHiRom, WithHeader, "7F81FF", 0, Na, 0x7F81FF, Invalid},
        {ExHiRom, WithHeader, "7F8200", 0x3F8000, ExHi, 0x7F8200, File},
        {ExHiRom, WithHeader, "8001FF", 0x3FFFFF, ExHi, 0x8001FF, File},
        {ExHiRom, WithHeader, "800200", 0, Na, 0x800200, Invalid},
        {ExHiRom, WithoutHeader, "7E8000", 0x3E8000, ExHi, 0x7E8000, File},
    };
    for (const Case& c : cases)
        checkConversion(c, PcSide);
}

TEST(ConvertFromPc, SavestateOffsetsIgnoreTheHeader) {
    const char* const Na = "SNES N/A";
    // The savestate mappings have their own caption for a bad offset, unlike the PC Invalid of the
    // ROM mappings.
    const char* const Invalid = "ZSNES Invalid";
    // Work RAM ends at 0x20C12 and VRAM begins at the next byte, so the same offset is valid under
    // one type and invalid under the other. Both bytes of a word give one VRAM address: 20C13 and
    // 20C14 are word 0.
    const Case cases[] = {
        {ZsnesRam, EitherHeader, "C12", 0, Na, 0xC12, Invalid},
        {ZsnesRam, EitherHeader, "C13", 0x7E0000, Ram, 0xC13, Zst},
        {ZsnesRam, EitherHeader, "20C12", 0x7FFFFF, Ram, 0x20C12, Zst},
        {ZsnesRam, EitherHeader, "20C13", 0, Na, 0x20C13, Invalid},
        {ZsnesVram, EitherHeader, "20C12", 0, Na, 0x20C12, Invalid},
        {ZsnesVram, EitherHeader, "20C13", 0x0000, "SNES VRAM", 0x20C13, Zst},
        {ZsnesVram, EitherHeader, "20C14", 0x0000, "SNES VRAM", 0x20C14, Zst},
        {ZsnesVram, EitherHeader, "30C12", 0x7FFF, "SNES VRAM", 0x30C12, Zst},
        {ZsnesVram, EitherHeader, "30C13", 0, Na, 0x30C13, Invalid},
    };
    for (const Case& c : cases)
        checkConversion(c, PcSide);
}

TEST(ConvertFromPc, InvalidOffsetWritesZeroInTheValueForm) {
    // The loop variable hides the bankForm helper used in checkConversion, so the expected texts
    // are literals. 1FF is invalid only because the default state counts the copier header.
    // formatResults changes the field alone; labels stay in bank form.
    for (bool bankForm : {true, false}) {
        ConverterState state;
        state.formatResults = bankForm;
        RecordingView view(state);
        view.type(PcSide, "1FF");
        EXPECT_EQ(view.field[SnesSide], bankForm ? "$00:0000" : "000000");
        EXPECT_EQ(view.labelText[SnesSide], "SNES N/A\r\n$00:0000");
        EXPECT_EQ(view.labelText[PcSide], "PC Invalid\r\n$00:01FF");
    }
}

TEST(ConvertFromSnes, NotApplicableWritesZeroInTheValueForm) {
    for (bool bankForm : {true, false}) {
        ConverterState state;
        state.formatResults = bankForm;
        RecordingView view(state);
        view.type(SnesSide, "00:2100");
        EXPECT_EQ(view.field[PcSide], bankForm ? "$00:0000" : "000000");
        // Typed into the same state after the register, to show that the zero and its N/A label
        // are replaced once an address converts again.
        view.type(SnesSide, "80:8000");
        EXPECT_EQ(view.field[PcSide], bankForm ? "$00:0200" : "000200");
        EXPECT_EQ(view.labelText[PcSide], "PC File Address\r\n$00:0200");
    }
}
