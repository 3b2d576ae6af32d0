// The added mappers (SA-1, SuperFX, NoROM, S-DD1, SPC7110) case by case in both directions:
// the windows of the bank registers, BW-RAM and BMAPS, the coprocessors' register names at every
// boundary, the ends of the images, round trips of every kind of ROM offset, and the
// options the entry points refuse.
#include <gtest/gtest.h>

#include <initializer_list>

#include "engine/engine.h"
#include "engine/mapper_options.h"

// Table-driven checks of the mapped address conversions. A row holds an input address and the
// complete result expected for it; expectCases sends the rows through convert, which picks the
// entry point for the side being edited, and compares addresses, captions, region and the two
// has-value flags. The small builders sa1, mapper and chip make the options a table runs under.
// The round-trip test sweeps offsets instead and feeds one conversion's result into the other, and
// the last test checks that refused options leave the output alone. The tests share nothing but
// constants, so their order does not matter.
struct MappedCase {
    uint32_t input;
    // Not necessarily the input: mirrors and registers are normalised, so 801FFF is expected as
    // 7E1FFF and BF4352 as 004352. Rows with no SNES address hold 0 here.
    uint32_t snes;
    const char* snesCaption;
    // What this number counts depends on pcCaption: a file offset (copier header included), a
    // savestate offset, or an offset into SRAM, BW-RAM or I-RAM. Register and reserved rows hold
    // 0.
    uint32_t pc;
    const char* pcCaption;
    // Also decides which has-value flags expectCases demands, so a wrong region in a row fails
    // more than one check.
    AddressRegion region;
};

// Takes the raw register values in the order C, D, E, F and stores them unchecked, which lets
// MapperOptionsCheck build options that must be refused. The bmaps value is the number of the 8
// KiB BW-RAM block seen at 6000-7FFF.
static MapperOptions sa1(uint32_t c, uint32_t d, uint32_t e, uint32_t f, bool header = false,
                         uint32_t bmaps = 0) {
    MapperOptions options;
    options.type = Sa1Mapper;
    options.includeCopierHeader = header;
    options.sa1Banks[0] = c;
    options.sa1Banks[1] = d;
    options.sa1Banks[2] = e;
    options.sa1Banks[3] = f;
    options.bmaps = bmaps;
    return options;
}

// Sets just the type and the header flag. That is enough for SuperFX and NoROM, whose tables
// depend on no bank registers; chip starts from it and adds the banks.
static MapperOptions mapper(MapperType type, bool header) {
    MapperOptions options;
    options.type = type;
    options.includeCopierHeader = header;
    return options;
}

// S-DD1 with 4804-4807, SPC7110 with 4831-4833.
static MapperOptions chip(MapperType type, std::initializer_list<uint32_t> banks,
                          bool header = false) {
    MapperOptions options = mapper(type, header);
    // A type other than Sdd1Mapper writes to the SPC7110 registers, so pass one of these two
    // types.
    uint32_t* registers = type == Sdd1Mapper ? options.sdd1Banks : options.spc7110Banks;
    // The list length is not checked against the register array: give at most four values for
    // S-DD1 and three for SPC7110. With a shorter list the remaining registers keep what mapper()
    // left in them.
    for (uint32_t value : banks)
        *registers++ = value;
    return options;
}

// Passes on the entry point's own result, which is false when the options are refused. An address
// without a counterpart still returns true and shows up as RegionInvalid in out.
static bool convert(EditedSide from, uint32_t address, const MapperOptions& options,
                    Conversion& out) {
    return from == SnesSide ? convertSnesAddressMapped(address, options, out)
                            : convertPcAddressMapped(address, options, out);
}

// Runs the rows in order under one set of options. The header flag in those options matters to the
// numbers in the table: ROM file offsets must already include 0x200 when it is set.
static void expectCases(const MapperOptions& options, EditedSide from,
                        std::initializer_list<MappedCase> cases) {
    for (const MappedCase& c : cases) {
        // The type is streamed before std::hex, which then stays in force for the rest of the
        // message, so the banks, bmaps and the input address print in hex.
        SCOPED_TRACE(testing::Message()
                     << "type " << options.type << " banks " << std::hex << options.sa1Banks[0]
                     << "," << options.sa1Banks[1] << "," << options.sa1Banks[2] << ","
                     << options.sa1Banks[3] << " bmaps " << options.bmaps << " header "
                     << options.includeCopierHeader << (from == SnesSide ? " snes " : " pc ")
                     << c.input);
        Conversion out;
        // A failed ASSERT returns from this function, not from the calling test: the remaining
        // rows of this table are skipped, but later expectCases calls in the same test still run.
        // The EXPECT checks below let the other fields of the row be reported too.
        ASSERT_TRUE(convert(from, c.input, options, out));
        EXPECT_EQ(out.snesAddress, c.snes);
        // Compares the text, not the pointers, so a caption may come from a different literal than
        // the constants below.
        EXPECT_STREQ(out.snesCaption, c.snesCaption);
        EXPECT_EQ(out.pcAddress, c.pc);
        EXPECT_STREQ(out.pcCaption, c.pcCaption);
        EXPECT_EQ(out.region, c.region);
        // Reserved and register addresses still have an SNES value; an invalid row is one that
        // started from a PC offset no SNES address shows.
        EXPECT_EQ(out.snesHasValue, c.region != RegionInvalid);
        // Registers and reserved areas exist on the SNES side alone, so they must have no PC
        // value, matching their "PC N/A" caption and the 0 in the tables.
        EXPECT_EQ(out.pcHasValue,
                  c.region == RegionRom || c.region == RegionSram || c.region == RegionWorkRam);
    }
}

static const char* const Sa1 = "SNES SA-1";
static const char* const Gsu = "SNES SuperFX";
static const char* const NoRom = "SNES NoROM";
static const char* const File = "PC File Address";
static const char* const Ram = "SNES RAM";
// Work RAM is expected at its own offset plus 0xC13 in the savestate: 7E0100 gives 0x100 + 0xC13 =
// 0xD13, and the last byte, 7FFFFF, gives 0x1FFFF + 0xC13 = 0x20C12.
static const char* const Zst = "ZSNES ZST";
static const char* const Sram = "SNES SRAM";
static const char* const SramOffset = "PC SRAM Offset";
static const char* const BwRam = "SNES BW-RAM";
static const char* const Iram = "SNES I-RAM";
static const char* const IramOffset = "I-RAM Offset";
// The register name tables compare against this pointer to tell gaps from registers, so their gap
// entries must use this constant and not a literal with the same text.
static const char* const Reserved = "SNES Reserved";
static const char* const PcNa = "PC N/A";
static const char* const SnesNa = "SNES N/A";
// Goes with SnesNa in rows whose PC offset has no SNES address. PcNa is the opposite case: a good
// SNES address with nothing on the PC side.
static const char* const PcInvalid = "PC Invalid";
constexpr AddressRegion Rom = RegionRom;
constexpr AddressRegion Reg = RegionRegister;
constexpr AddressRegion Res = RegionReserved;
constexpr AddressRegion Inv = RegionInvalid;
constexpr AddressRegion SramRegion = RegionSram;
static const char* const Sdd1 = "SNES S-DD1";
static const char* const Spc = "SNES SPC7110";

// A LoROM window puts 32 KiB of each bank's upper half end to end: 1FFFFF is bank 1F of the first
// window, so 0x1F * 0x8000 + 0x7FFF = 0x0FFFFF. A HiROM window is linear: E12345 is 0x12345 into
// block 2, so 0x212345.
TEST(Sa1FromSnes, RomWindows) {
    // The power-on registers: LoROM windows on blocks 0-3, HiROM windows on the same.
    expectCases(sa1(0, 1, 2, 3), SnesSide,
                {
                    {0x008000, 0x008000, Sa1, 0x000000, File, Rom},
                    {0x00FFFF, 0x00FFFF, Sa1, 0x007FFF, File, Rom},
                    {0x1FFFFF, 0x1FFFFF, Sa1, 0x0FFFFF, File, Rom},
                    {0x208000, 0x208000, Sa1, 0x100000, File, Rom},
                    {0x3FFFFF, 0x3FFFFF, Sa1, 0x1FFFFF, File, Rom},
                    {0x808000, 0x808000, Sa1, 0x200000, File, Rom},
                    {0xA08000, 0xA08000, Sa1, 0x300000, File, Rom},
                    {0xBFFFFF, 0xBFFFFF, Sa1, 0x3FFFFF, File, Rom},
                    {0xC00000, 0xC00000, Sa1, 0x000000, File, Rom},
                    {0xCFFFFF, 0xCFFFFF, Sa1, 0x0FFFFF, File, Rom},
                    {0xD00000, 0xD00000, Sa1, 0x100000, File, Rom},
                    {0xE12345, 0xE12345, Sa1, 0x212345, File, Rom},
                    {0xFFFFFF, 0xFFFFFF, Sa1, 0x3FFFFF, File, Rom},
                });
    // The copier header moves ROM file offsets up by 0x200 and leaves the SNES side as it is; the
    // last byte of the fourth block goes from 0x3FFFFF to 0x4001FF.
    expectCases(sa1(0, 1, 2, 3, true), SnesSide,
                {
                    {0x008000, 0x008000, Sa1, 0x000200, File, Rom},
                    {0xC00000, 0xC00000, Sa1, 0x000200, File, Rom},
                    {0xBFFFFF, 0xBFFFFF, Sa1, 0x4001FF, File, Rom},
                });
    // Bit 7 clear: the LoROM windows keep their fixed blocks, the HiROM windows follow.
    expectCases(sa1(4, 5, 6, 7), SnesSide,
                {
                    {0x008000, 0x008000, Sa1, 0x000000, File, Rom},
                    {0x808000, 0x808000, Sa1, 0x200000, File, Rom},
                    {0xC00000, 0xC00000, Sa1, 0x400000, File, Rom},
                    {0xD00000, 0xD00000, Sa1, 0x500000, File, Rom},
                    {0xFFFFFF, 0xFFFFFF, Sa1, 0x7FFFFF, File, Rom}, // the 8 MiB end
                });
    // The largest offset this mapper yields: 0x7FFFFF + 0x200.
    expectCases(sa1(4, 5, 6, 7, true), SnesSide, {{0xFFFFFF, 0xFFFFFF, Sa1, 0x8001FF, File, Rom}});
    // Bit 7 set: both kinds of window follow the register.
    expectCases(sa1(0x82, 0x83, 0x80, 0x81), SnesSide,
                {
                    {0x008000, 0x008000, Sa1, 0x200000, File, Rom},
                    {0x208000, 0x208000, Sa1, 0x300000, File, Rom},
                    {0x808000, 0x808000, Sa1, 0x000000, File, Rom},
                    {0xA08000, 0xA08000, Sa1, 0x100000, File, Rom},
                    {0xC00000, 0xC00000, Sa1, 0x200000, File, Rom},
                    {0xF00000, 0xF00000, Sa1, 0x100000, File, Rom},
                });
    // The registers act independently. Only C has bit 7 set, so its two windows show block 7 (7 *
    // 0x100000), while D with value 0 leaves its LoROM window on block 1 and puts its HiROM window
    // on block 0.
    expectCases(sa1(0x87, 0, 0, 0), SnesSide,
                {
                    {0x008000, 0x008000, Sa1, 0x700000, File, Rom},
                    {0x1FFFFF, 0x1FFFFF, Sa1, 0x7FFFFF, File, Rom},
                    {0x208000, 0x208000, Sa1, 0x100000, File, Rom}, // D clear: its fixed block 1
                    {0xC00000, 0xC00000, Sa1, 0x700000, File, Rom},
                    {0xD00000, 0xD00000, Sa1, 0x000000, File, Rom},
                });
}

// Addresses below 8000 in the system banks, then the RAM banks. The rows sit on both sides of the
// borders, for example 37FF as the last byte of I-RAM and 3800 as reserved again.
TEST(Sa1FromSnes, SystemAreaAndRam) {
    // The header is on to prove that RAM offsets do not move with it. Mirrors of BW-RAM wrap at
    // four banks: 4F1234 uses 0x4F & 3 = 3, so the offset is 0x31234.
    expectCases(sa1(0, 1, 2, 3, true), SnesSide,
                {
                    // The LoROM type's names, the header counted nowhere here.
                    {0x000100, 0x7E0100, Ram, 0x000D13, Zst, RegionWorkRam},
                    {0x801FFF, 0x7E1FFF, Ram, 0x002C12, Zst, RegionWorkRam},
                    {0x002000, 0x002000, Reserved, 0, PcNa, Res},
                    {0x002100, 0x002100, "SNES INIDISP", 0, PcNa, Reg},
                    {0x0021FF, 0x0021FF, Reserved, 0, PcNa, Res},
                    {0x002400, 0x002400, Reserved, 0, PcNa, Res},
                    {0x002FFF, 0x002FFF, Reserved, 0, PcNa, Res},
                    {0x004200, 0x004200, "SNES NMITIMEN", 0, PcNa, Reg},
                    {0xBF4352, 0x004352, "SNES A1T5L", 0, PcNa, Reg},
                    {0x005FFF, 0x005FFF, Reserved, 0, PcNa, Res},
                    {0x7E0000, 0x7E0000, Ram, 0x000C13, Zst, RegionWorkRam},
                    {0x7FFFFF, 0x7FFFFF, Ram, 0x020C12, Zst, RegionWorkRam},
                    // I-RAM keeps its bank, as SRAM does.
                    {0x003000, 0x003000, Iram, 0x000, IramOffset, RegionSram},
                    {0x8037FF, 0x8037FF, Iram, 0x7FF, IramOffset, RegionSram},
                    {0x003800, 0x003800, Reserved, 0, PcNa, Res},
                    // BW-RAM: the BMAPS block at 6000-7FFF, all 256 KiB in 40-43, mirrored to 4F.
                    {0x006000, 0x006000, BwRam, 0x00000, SramOffset, RegionSram},
                    {0xBF7FFF, 0xBF7FFF, BwRam, 0x01FFF, SramOffset, RegionSram},
                    {0x400000, 0x400000, BwRam, 0x00000, SramOffset, RegionSram},
                    {0x41FFFF, 0x41FFFF, BwRam, 0x1FFFF, SramOffset, RegionSram},
                    {0x43FFFF, 0x43FFFF, BwRam, 0x3FFFF, SramOffset, RegionSram},
                    {0x440000, 0x440000, BwRam, 0x00000, SramOffset, RegionSram},
                    {0x4F1234, 0x4F1234, BwRam, 0x31234, SramOffset, RegionSram},
                    // Whole reserved banks keep their bank.
                    {0x500000, 0x500000, Reserved, 0, PcNa, Res},
                    {0x7DFFFF, 0x7DFFFF, Reserved, 0, PcNa, Res},
                });
    // Block 1 starts at 1 * 0x2000, so 6000 shows offset 0x02000. Bank 40 addresses BW-RAM
    // directly and must ignore the register.
    expectCases(sa1(0, 1, 2, 3, false, 1), SnesSide,
                {
                    {0x006000, 0x006000, BwRam, 0x02000, SramOffset, RegionSram},
                    {0x407FFF, 0x407FFF, BwRam, 0x07FFF, SramOffset, RegionSram}, // no BMAPS
                });
    // The highest block: 31 * 0x2000 = 0x3E000, and the window's last byte is 0x3FFFF, the end of
    // the 256 KiB.
    expectCases(sa1(0, 1, 2, 3, true, 31), SnesSide,
                {
                    {0x006000, 0x006000, BwRam, 0x3E000, SramOffset, RegionSram},
                    {0x807FFF, 0x807FFF, BwRam, 0x3FFFF, SramOffset, RegionSram},
                });
}

// Every boundary of the SA-1 register names; registers show their offset alone.
TEST(Sa1FromSnes, RegisterNames) {
    // Entries cover the first and last offset of gaps as well as the registers beside them, so a
    // name range one too long or too short fails here.
    const struct {
        uint32_t offset;
        const char* caption;
    } names[] = {
        {0x2200, "SA-1 CCNT"},  {0x2209, "SA-1 SCNT"}, {0x2212, "SA-1 HCNTL"},
        {0x2215, "SA-1 VCNTH"}, {0x2216, Reserved},    {0x221F, Reserved},
        {0x2220, "SA-1 CXB"},   {0x2223, "SA-1 FXB"},  {0x2224, "SA-1 BMAPS"},
        {0x2225, "SA-1 BMAP"},  {0x222A, "SA-1 CIWP"}, {0x222B, Reserved},
        {0x222F, Reserved},     {0x2230, "SA-1 DCNT"}, {0x2234, "SA-1 SDAB"},
        {0x2237, "SA-1 DDAB"},  {0x2239, "SA-1 DTCH"}, {0x223A, Reserved},
        {0x223E, Reserved},     {0x223F, "SA-1 BBF"},  {0x2240, "SA-1 BRF0"},
        {0x2249, "SA-1 BRF9"},  {0x224A, "SA-1 BRFA"}, {0x224F, "SA-1 BRFF"},
        {0x2250, "SA-1 MCNT"},  {0x2254, "SA-1 MBH"},  {0x2255, Reserved},
        {0x2257, Reserved},     {0x2258, "SA-1 VBD"},  {0x225B, "SA-1 VDAB"},
        {0x225C, Reserved},     {0x22FF, Reserved},    {0x2300, "SA-1 SFR"},
        {0x2306, "SA-1 MR1"},   {0x230A, "SA-1 MR5"},  {0x230B, "SA-1 OF"},
        {0x230E, "SA-1 VC"},    {0x230F, Reserved},    {0x23FF, Reserved},
    };
    for (const auto& n : names) {
        // The first and last bank of both system ranges, 00-3F and 80-BF; the names must repeat in
        // these mirrors.
        for (uint32_t bank : {0x00u, 0x3Fu, 0x80u, 0xBFu}) {
            // Compares pointers on purpose: gap entries hold the Reserved constant itself.
            const AddressRegion region = n.caption == Reserved ? Res : Reg;
            // The input carries the bank and the expected address does not: bank BF with offset
            // 2200 goes in as BF2200 and must come out as 002200.
            expectCases(sa1(0, 1, 2, 3, true), SnesSide,
                        {{bank << 16 | n.offset, n.offset, n.caption, 0, PcNa, region}});
        }
    }
}

// Several windows can show one block, so this direction needs a fixed order: the LoROM windows of
// C, D, E, F, then the HiROM windows in the same order. For 0x0FFFFF the first window gives bank
// 0xFFFFF >> 15 = 1F and offset 0x7FFF | 0x8000, so 1FFFFF.
TEST(Sa1FromPc, FirstWindowShowingTheBlock) {
    expectCases(sa1(0, 1, 2, 3), PcSide,
                {
                    {0x000000, 0x008000, Sa1, 0x000000, File, Rom}, // LoROM before HiROM
                    {0x0FFFFF, 0x1FFFFF, Sa1, 0x0FFFFF, File, Rom},
                    {0x100000, 0x208000, Sa1, 0x100000, File, Rom},
                    {0x200000, 0x808000, Sa1, 0x200000, File, Rom},
                    {0x3FFFFF, 0xBFFFFF, Sa1, 0x3FFFFF, File, Rom},
                    {0x400000, 0, SnesNa, 0x400000, PcInvalid, Inv}, // no window shows block 4
                    {0x7FFFFF, 0, SnesNa, 0x7FFFFF, PcInvalid, Inv},
                    {0x800000, 0, SnesNa, 0x800000, PcInvalid, Inv},
                });
    // With bit 7 clear and values 4-7 the two kinds of window complement each other: LoROM shows
    // blocks 0-3 and HiROM blocks 4-7, so the whole 8 MiB has an SNES address.
    expectCases(sa1(4, 5, 6, 7), PcSide,
                {
                    {0x000000, 0x008000, Sa1, 0x000000, File, Rom},
                    {0x300000, 0xA08000, Sa1, 0x300000, File, Rom},
                    {0x400000, 0xC00000, Sa1, 0x400000, File, Rom},
                    {0x7FFFFF, 0xFFFFFF, Sa1, 0x7FFFFF, File, Rom},
                    {0x800000, 0, SnesNa, 0x800000, PcInvalid, Inv},
                });
    // The header is taken off before the block is looked up. Offsets below 0x200 lie in the header
    // and have no SNES address, and the end of the image moves to 0x800200. An invalid row returns
    // its PC input unchanged.
    expectCases(sa1(4, 5, 6, 7, true), PcSide,
                {
                    {0x0001FF, 0, SnesNa, 0x0001FF, PcInvalid, Inv}, // inside the header
                    {0x000200, 0x008000, Sa1, 0x000200, File, Rom},
                    {0x8001FF, 0xFFFFFF, Sa1, 0x8001FF, File, Rom},
                    {0x800200, 0, SnesNa, 0x800200, PcInvalid, Inv},
                });
    // The lookup goes by the block a window shows, not by the window's position: block 0 is under
    // E (0x80), so offset 0 comes out at 808000, and block 2 is under C at 008000.
    expectCases(sa1(0x82, 0x83, 0x80, 0x81), PcSide,
                {
                    {0x000000, 0x808000, Sa1, 0x000000, File, Rom},
                    {0x100000, 0xA08000, Sa1, 0x100000, File, Rom},
                    {0x200000, 0x008000, Sa1, 0x200000, File, Rom},
                    {0x3FFFFF, 0x3FFFFF, Sa1, 0x3FFFFF, File, Rom},
                });
    // Two LoROM windows on block 0 (C fixed, D following): the first wins; block 1 is
    // shown by no window at all.
    expectCases(sa1(0, 0x80, 2, 3), PcSide,
                {
                    {0x012345, 0x02A345, Sa1, 0x012345, File, Rom},
                    {0x100000, 0, SnesNa, 0x100000, PcInvalid, Inv},
                });
    // Both windows lead to the same byte: bank 22 is bank 2 of the second window, so 2 * 0x8000 +
    // 0x2345 = 0x012345, as for 02A345. Going back from that offset gives just 02A345.
    expectCases(sa1(0, 0x80, 2, 3), SnesSide,
                {
                    {0x02A345, 0x02A345, Sa1, 0x012345, File, Rom},
                    {0x22A345, 0x22A345, Sa1, 0x012345, File, Rom},
                });
    // Blocks only a HiROM window shows; with two HiROM windows on one block, the first.
    expectCases(sa1(5, 5, 2, 4), PcSide,
                {
                    {0x500000, 0xC00000, Sa1, 0x500000, File, Rom},
                    {0x5FFFFF, 0xCFFFFF, Sa1, 0x5FFFFF, File, Rom},
                    {0x400000, 0xF00000, Sa1, 0x400000, File, Rom},
                    {0x300000, 0xA08000, Sa1, 0x300000, File, Rom},
                    {0x600000, 0, SnesNa, 0x600000, PcInvalid, Inv},
                });
}

// The same 2 MiB appears in two layouts: 32 KiB pieces in banks 00-3F and 80-BF, and linearly in
// 40-5F and C0-DF. So 018000 is 0x008000 while 410000 is 0x010000.
TEST(SuperFxFromSnes, RomRamAndRegisters) {
    // SRAM is 128 KiB in 70-71 and again in F0-F1, with its first 8 KiB also at 6000-7FFF. FE and
    // FF are reserved here and must not be taken for mirrors of work RAM in 7E and 7F.
    expectCases(mapper(SuperFxMapper, false), SnesSide,
                {
                    {0x008000, 0x008000, Gsu, 0x000000, File, Rom},
                    {0x018000, 0x018000, Gsu, 0x008000, File, Rom},
                    {0x3FFFFF, 0x3FFFFF, Gsu, 0x1FFFFF, File, Rom}, // the 2 MiB end
                    {0x808000, 0x808000, Gsu, 0x000000, File, Rom},
                    {0xBFFFFF, 0xBFFFFF, Gsu, 0x1FFFFF, File, Rom},
                    {0x400000, 0x400000, Gsu, 0x000000, File, Rom},
                    {0x410000, 0x410000, Gsu, 0x010000, File, Rom},
                    {0x5FFFFF, 0x5FFFFF, Gsu, 0x1FFFFF, File, Rom},
                    {0xC00000, 0xC00000, Gsu, 0x000000, File, Rom},
                    {0xDFFFFF, 0xDFFFFF, Gsu, 0x1FFFFF, File, Rom},
                    {0x700000, 0x700000, Sram, 0x00000, SramOffset, RegionSram},
                    {0x71FFFF, 0x71FFFF, Sram, 0x1FFFF, SramOffset, RegionSram},
                    {0xF00000, 0xF00000, Sram, 0x00000, SramOffset, RegionSram},
                    {0xF10001, 0xF10001, Sram, 0x10001, SramOffset, RegionSram},
                    {0x006000, 0x006000, Sram, 0x0000, SramOffset, RegionSram},
                    {0xBF7FFF, 0xBF7FFF, Sram, 0x1FFF, SramOffset, RegionSram},
                    {0x600000, 0x600000, Reserved, 0, PcNa, Res},
                    {0x6FFFFF, 0x6FFFFF, Reserved, 0, PcNa, Res},
                    {0x720000, 0x720000, Reserved, 0, PcNa, Res},
                    {0x7DFFFF, 0x7DFFFF, Reserved, 0, PcNa, Res},
                    {0xE00000, 0xE00000, Reserved, 0, PcNa, Res},
                    {0xEFFFFF, 0xEFFFFF, Reserved, 0, PcNa, Res},
                    {0xF20000, 0xF20000, Reserved, 0, PcNa, Res},
                    {0xFE0000, 0xFE0000, Reserved, 0, PcNa, Res},
                    {0xFFFFFF, 0xFFFFFF, Reserved, 0, PcNa, Res},
                    {0x7E0000, 0x7E0000, Ram, 0x000C13, Zst, RegionWorkRam},
                    {0x7FFFFF, 0x7FFFFF, Ram, 0x020C12, Zst, RegionWorkRam},
                    {0x800100, 0x7E0100, Ram, 0x000D13, Zst, RegionWorkRam},
                    {0x002100, 0x002100, "SNES INIDISP", 0, PcNa, Reg},
                    {0x004200, 0x004200, "SNES NMITIMEN", 0, PcNa, Reg},
                    {0x005FFF, 0x005FFF, Reserved, 0, PcNa, Res},
                });
    // The header shifts the ROM offsets to end at 0x2001FF but leaves the SRAM offset at 0.
    expectCases(mapper(SuperFxMapper, true), SnesSide,
                {
                    {0x008000, 0x008000, Gsu, 0x000200, File, Rom},
                    {0xDFFFFF, 0xDFFFFF, Gsu, 0x2001FF, File, Rom},
                    {0x700000, 0x700000, Sram, 0x00000, SramOffset, RegionSram},
                });
}

TEST(SuperFxFromSnes, RegisterNames) {
    // The R registers take two bytes, low then high, from 3000 on: 3013 is 0x13 = 2 * 9 + 1, the
    // high byte of R9. After 301F there are single registers with gaps between them, then the
    // cache from 3100 to 32FF.
    const struct {
        uint32_t offset;
        const char* caption;
    } names[] = {
        {0x2FFF, Reserved},    {0x3000, "GSU R0L"},   {0x3001, "GSU R0H"},   {0x3002, "GSU R1L"},
        {0x3013, "GSU R9H"},   {0x3014, "GSU R10L"},  {0x301E, "GSU R15L"},  {0x301F, "GSU R15H"},
        {0x3020, Reserved},    {0x302F, Reserved},    {0x3030, "GSU SFRL"},  {0x3031, "GSU SFRH"},
        {0x3032, Reserved},    {0x3033, "GSU BRAMR"}, {0x3034, "GSU PBR"},   {0x3035, Reserved},
        {0x3036, "GSU ROMBR"}, {0x3037, "GSU CFGR"},  {0x3038, "GSU SCBR"},  {0x3039, "GSU CLSR"},
        {0x303A, "GSU SCMR"},  {0x303B, "GSU VCR"},   {0x303C, "GSU RAMBR"}, {0x303D, Reserved},
        {0x303E, "GSU CBRL"},  {0x303F, "GSU CBRH"},  {0x3040, Reserved},    {0x30FF, Reserved},
        {0x3100, "GSU Cache"}, {0x32FF, "GSU Cache"}, {0x3300, Reserved},    {0x34FF, Reserved},
        {0x3500, Reserved},    {0x2200, Reserved}, // the SA-1's registers are not here
    };
    for (const auto& n : names) {
        for (uint32_t bank : {0x00u, 0x3Fu, 0x80u, 0xBFu}) {
            // As in the SA-1 test, a gap is recognised by the Reserved pointer, not by its text.
            const AddressRegion region = n.caption == Reserved ? Res : Reg;
            expectCases(mapper(SuperFxMapper, true), SnesSide,
                        {{bank << 16 | n.offset, n.offset, n.caption, 0, PcNa, region}});
        }
    }
}

// Of the possible addresses the one in banks 00-3F is expected, not the linear one: 0x012345 lies
// in bank 0x12345 >> 15 = 2 at 0x2345 | 0x8000, so 02A345 and not 412345.
TEST(SuperFxFromPc, LoRomStyleBanks) {
    expectCases(mapper(SuperFxMapper, false), PcSide,
                {
                    {0x000000, 0x008000, Gsu, 0x000000, File, Rom},
                    {0x012345, 0x02A345, Gsu, 0x012345, File, Rom},
                    {0x1FFFFF, 0x3FFFFF, Gsu, 0x1FFFFF, File, Rom},
                    {0x200000, 0, SnesNa, 0x200000, PcInvalid, Inv},
                });
    // The valid range is 0x200 to 0x2001FF with the header; the rows test both ends and the
    // offsets just outside.
    expectCases(mapper(SuperFxMapper, true), PcSide,
                {
                    {0x0001FF, 0, SnesNa, 0x0001FF, PcInvalid, Inv},
                    {0x000200, 0x008000, Gsu, 0x000200, File, Rom},
                    {0x2001FF, 0x3FFFFF, Gsu, 0x2001FF, File, Rom},
                    {0x200200, 0, SnesNa, 0x200200, PcInvalid, Inv},
                });
}

// The SNES address is the image offset itself, so the areas that other mappers give to registers
// and work RAM are plain ROM here.
TEST(NoRom, LinearBothWays) {
    expectCases(mapper(NoRomMapper, false), SnesSide,
                {
                    {0x000000, 0x000000, NoRom, 0x000000, File, Rom},
                    {0x002100, 0x002100, NoRom, 0x002100, File, Rom}, // nothing is special
                    {0x7E0000, 0x7E0000, NoRom, 0x7E0000, File, Rom},
                    {0xFFFFFF, 0xFFFFFF, NoRom, 0xFFFFFF, File, Rom},
                });
    // With the header the last offset, 0xFFFFFF + 0x200 = 0x10001FF, needs more than 24 bits, so
    // PC offsets must not be cut to the width of an SNES address.
    expectCases(mapper(NoRomMapper, true), SnesSide,
                {
                    {0x000000, 0x000000, NoRom, 0x000200, File, Rom},
                    {0xFFFFFF, 0xFFFFFF, NoRom, 0x10001FF, File, Rom},
                });
    // The mapping ends where 24-bit addresses do: 0x1000000 is the first offset without an SNES
    // address.
    expectCases(mapper(NoRomMapper, false), PcSide,
                {
                    {0x000000, 0x000000, NoRom, 0x000000, File, Rom},
                    {0xFFFFFF, 0xFFFFFF, NoRom, 0xFFFFFF, File, Rom},
                    {0x1000000, 0, SnesNa, 0x1000000, PcInvalid, Inv},
                });
    expectCases(mapper(NoRomMapper, true), PcSide,
                {
                    {0x0001FF, 0, SnesNa, 0x0001FF, PcInvalid, Inv},
                    {0x000200, 0x000000, NoRom, 0x000200, File, Rom},
                    {0x10001FF, 0xFFFFFF, NoRom, 0x10001FF, File, Rom},
                    {0x1000200, 0, SnesNa, 0x1000200, PcInvalid, Inv},
                });
}

// Banks 00-3F and 80-BF show the first 2 MiB whatever the registers hold; the registers move the
// four 1 MiB windows from C0 up. D12345 with value 5 in the second register gives 0x512345.
TEST(Sdd1, FixedLoRomBanksAndRegisterWindows) {
    expectCases(chip(Sdd1Mapper, {4, 5, 6, 7}), SnesSide,
                {
                    {0x008000, 0x008000, Sdd1, 0x000000, File, Rom},
                    {0x3FFFFF, 0x3FFFFF, Sdd1, 0x1FFFFF, File, Rom},
                    {0x808000, 0x808000, Sdd1, 0x000000, File, Rom}, // not through the registers
                    {0xC00000, 0xC00000, Sdd1, 0x400000, File, Rom},
                    {0xD12345, 0xD12345, Sdd1, 0x512345, File, Rom},
                    {0xFFFFFF, 0xFFFFFF, Sdd1, 0x7FFFFF, File, Rom},
                    {0x004800, 0x004800, "S-DD1 DMA Enable", 0, PcNa, Reg},
                    {0x804807, 0x004807, "S-DD1 Bank F0-FF", 0, PcNa, Reg},
                    {0x004802, 0x004802, Reserved, 0, PcNa, Res},
                    {0x700000, 0x700000, Sram, 0x0000, SramOffset, SramRegion},
                    {0x408000, 0x408000, Reserved, 0, PcNa, Res},
                    {0x708000, 0x708000, Reserved, 0, PcNa, Res},
                });
    // Blocks 0 and 1 come back through the fixed banks first, even though the second register also
    // shows block 0. Without its header, 0x200200 is the start of block 2, which the fourth
    // register holds, hence F00000. Blocks 4 and 7 are in no register.
    expectCases(chip(Sdd1Mapper, {3, 0, 3, 2}, true), PcSide,
                {
                    {0x000200, 0x008000, Sdd1, 0x000200, File, Rom},
                    {0x2001FF, 0x3FFFFF, Sdd1, 0x2001FF, File, Rom},
                    {0x200200, 0xF00000, Sdd1, 0x200200, File, Rom}, // block 2 at F0 only
                    {0x300200, 0xC00000, Sdd1, 0x300200, File, Rom}, // block 3: the first window
                    {0x400200, 0, SnesNa, 0x400200, PcInvalid, Inv},
                    {0x8001FF, 0, SnesNa, 0x8001FF, PcInvalid, Inv},
                });
}

// C0-CF is fixed on the first 1 MiB, the program ROM, and the data windows count their blocks from
// behind it: value 2 at D0 gives (1 + 2) * 0x100000 = 0x300000, and value 7 at F0 ends at
// 0x8FFFFF. The upper halves in the system banks follow the registers too: 9F8000 is DF8000, so
// 0x3F8000.
TEST(Spc7110, ProgramRomDataWindowsAndPorts) {
    expectCases(chip(Spc7110Mapper, {2, 0, 7}), SnesSide,
                {
                    {0xC00000, 0xC00000, Spc, 0x000000, File, Rom},
                    {0xCFFFFF, 0xCFFFFF, Spc, 0x0FFFFF, File, Rom},
                    {0xD00000, 0xD00000, Spc, 0x300000, File, Rom},
                    {0xE12345, 0xE12345, Spc, 0x112345, File, Rom},
                    {0xFFFFFF, 0xFFFFFF, Spc, 0x8FFFFF, File, Rom},
                    {0x008000, 0x008000, Spc, 0x008000, File, Rom}, // the upper half of C0
                    {0x9F8000, 0x9F8000, Spc, 0x3F8000, File, Rom}, // ... of DF
                    {0x006000, 0x006000, Sram, 0x0000, SramOffset, SramRegion},
                    {0x004831, 0x004831, "SPC7110 Bank D0-DF", 0, PcNa, Reg},
                    {0x004842, 0x004842, "SPC7110 RTC Status", 0, PcNa, Reg},
                    {0x004808, 0x004808, Reserved, 0, PcNa, Res},
                    {0x004843, 0x004843, Reserved, 0, PcNa, Res},
                    {0x501234, 0x501234, "SPC7110 Decompressed", 0, PcNa, Reg},
                    {0x400000, 0x400000, Reserved, 0, PcNa, Res},
                });
    // The reverse takes off the 1 MiB of program ROM before it looks for a register: 0x200000
    // would need the value 1, which none holds, while 0x3ABCDE needs 2 and comes out in D0-DF. The
    // image ends at 1 + 8 MiB, 0x900000.
    expectCases(chip(Spc7110Mapper, {2, 0, 7}), PcSide,
                {
                    {0x0FFFFF, 0xCFFFFF, Spc, 0x0FFFFF, File, Rom},
                    {0x100000, 0xE00000, Spc, 0x100000, File, Rom},
                    {0x200000, 0, SnesNa, 0x200000, PcInvalid, Inv},
                    {0x3ABCDE, 0xDABCDE, Spc, 0x3ABCDE, File, Rom},
                    {0x8FFFFF, 0xFFFFFF, Spc, 0x8FFFFF, File, Rom},
                    {0x900000, 0, SnesNa, 0x900000, PcInvalid, Inv},
                });
}

// Every ROM offset a mapping shows comes back from the SNES address it gives, and every
// SNES ROM address comes back from the offset it gives; offsets no window shows are invalid.
struct RoundTripSetup {
    MapperOptions options;
    // Worked out by hand from the registers. For SA-1 with 0x87, 0x86, 0x05, 0x84, blocks 7, 6 and
    // 4 follow bit 7, while E shows its fixed block 2 in LoROM and block 5 in HiROM: bits 7, 6, 5,
    // 4 and 2 make 0xF4.
    uint32_t shownBlocks; // bit n: 1 MiB block n has a window; 0: every block has one
    // Offsets from here on must be invalid whatever shownBlocks says.
    uint32_t romEnd;      // image offsets past the header
};

TEST(MapperRoundTrip, EveryRomOffsetClass) {
    // When adding a setup, count the windows that need no register: S-DD1 shows blocks 0 and 1
    // regardless, so 7, 5, 5, 2 gives 0xA7. SPC7110 has program block 0 and data blocks one higher
    // than the register, so 7, 3, 0 gives blocks 0, 8, 4 and 1, which is 0x113.
    const RoundTripSetup setups[] = {
        {sa1(0, 1, 2, 3), 0x0F, 0x800000},
        {sa1(4, 5, 6, 7), 0xFF, 0x800000},
        {sa1(0x82, 0x83, 0x80, 0x81), 0x0F, 0x800000},
        {sa1(0x87, 0x86, 0x05, 0x84), 0xF4, 0x800000},
        {sa1(0, 0x80, 2, 3), 0x0D, 0x800000},
        {sa1(5, 5, 2, 4), 0x3F, 0x800000},
        {mapper(SuperFxMapper, false), 0, 0x200000},
        {mapper(NoRomMapper, false), 0, 0x1000000},
        {chip(Sdd1Mapper, {0, 1, 2, 3}), 0x0F, 0x800000},
        {chip(Sdd1Mapper, {7, 5, 5, 2}), 0xA7, 0x800000},
        {chip(Spc7110Mapper, {0, 1, 2}), 0x0F, 0x900000},
        {chip(Spc7110Mapper, {7, 3, 0}), 0x113, 0x900000},
    };
    // Taken by value because the header flag is switched in the copy while the table stays const.
    for (RoundTripSetup setup : setups) {
        for (bool header : {false, true}) {
            setup.options.includeCopierHeader = header;
            // The sweep counts from the start of the ROM, so the header size is added on input and
            // expected again in the result.
            const uint32_t base = header ? CopierHeaderSize : 0;
            SCOPED_TRACE(testing::Message()
                         << "type " << setup.options.type << " header " << header << " banks "
                         << std::hex << setup.options.sa1Banks[0] << ","
                         << setup.options.sa1Banks[1] << "," << setup.options.sa1Banks[2] << ","
                         << setup.options.sa1Banks[3]);
            // Runs 64 KiB past the end to check that those offsets are refused. The step is odd,
            // so the samples fall on changing positions within the banks instead of the same few.
            for (uint32_t v = 0; v < setup.romEnd + 0x10000; v += 0x1F3) {
                Conversion there;
                ASSERT_TRUE(convertPcAddressMapped(base + v, setup.options, there));
                // The end is tested first, then the bit of the 1 MiB block: v = 0x3ABCDE looks at
                // bit 3. A mask of 0 skips the bit test.
                const bool shown = v < setup.romEnd && (setup.shownBlocks == 0 ||
                                                        (setup.shownBlocks >> (v >> 20) & 1) != 0);
                // Checked before skipping, so a block wrongly shown fails just as one wrongly
                // missing does.
                ASSERT_EQ(there.region, shown ? RegionRom : RegionInvalid) << std::hex << v;
                if (!shown)
                    continue;
                Conversion back;
                ASSERT_TRUE(convertSnesAddressMapped(there.snesAddress, setup.options, back));
                ASSERT_EQ(back.region, RegionRom) << std::hex << v;
                // This direction must be exact: whichever window was chosen, its address has to
                // lead back to the same file offset, header included.
                ASSERT_EQ(back.pcAddress, base + v) << std::hex << v;
            }
            // Walks the whole 24-bit SNES space, which also reaches windows that the PC direction
            // does not choose.
            for (uint32_t s = 0; s < 0x1000000; s += 0x1F3) {
                Conversion there;
                ASSERT_TRUE(convertSnesAddressMapped(s, setup.options, there));
                // Registers, RAM and reserved areas have no ROM offset to take back.
                if (there.region != RegionRom)
                    continue;
                Conversion back;
                ASSERT_TRUE(convertPcAddressMapped(there.pcAddress, setup.options, back));
                ASSERT_EQ(back.region, RegionRom) << std::hex << s;
                // The returned SNES address may differ from s, because mirrors come back as the
                // preferred window: under the SA-1 values 0, 1, 2, 3, C00000 gives offset 0, which
                // gives 008000. So a third conversion compares the file offsets instead of the
                // addresses.
                Conversion again;
                ASSERT_TRUE(convertSnesAddressMapped(back.snesAddress, setup.options, again));
                ASSERT_EQ(again.pcAddress, there.pcAddress) << std::hex << s;
            }
        }
    }
}

TEST(MapperOptionsCheck, RefusedOptionsLeaveTheResult) {
    // Accepted values use bits 0-2 for the block and bit 7 for the mode, nothing else.
    for (uint32_t value : {0x00u, 0x07u, 0x80u, 0x87u})
        EXPECT_TRUE(validSa1BankRegister(value)) << value;
    // These have a bit outside that set, such as bit 3 in 0x08 and 0x88 or bit 6 in 0x40 and 0xC0.
    // 0x100 checks that the value is not cut to a byte first.
    for (uint32_t value : {0x08u, 0x40u, 0x88u, 0xC0u, 0xFFu, 0x100u})
        EXPECT_FALSE(validSa1BankRegister(value)) << value;

    // The bad value is in the third register with good ones around it, so checking just the first
    // would not catch it.
    MapperOptions badBank = sa1(0, 1, 0x08, 3);
    // 32 * 0x2000 = 0x40000 would start past the 256 KiB of BW-RAM; 31 below is the last good
    // block.
    MapperOptions badBmaps = sa1(0, 1, 2, 3, false, 32);
    MapperOptions goodBmaps = sa1(0, 1, 2, 3, false, 31);
    MapperOptions badType = mapper(static_cast<MapperType>(MapperTypeCount), false);
    // Registers of S-DD1 and SPC7110 stop at 7; the 8 sits in the third register here and in the
    // second for SPC7110.
    MapperOptions badSdd1 = chip(Sdd1Mapper, {0, 1, 8, 3});
    MapperOptions badSpc7110 = chip(Spc7110Mapper, {0, 8, 2});
    EXPECT_TRUE(validMapperOptions(goodBmaps));
    // The same block in several windows is allowed.
    EXPECT_TRUE(validMapperOptions(chip(Sdd1Mapper, {7, 7, 7, 7})));
    for (const MapperOptions& options : {badBank, badBmaps, badType, badSdd1, badSpc7110}) {
        Conversion out = {};
        // A marker that no conversion below would produce, to show whether a refused call wrote to
        // out.
        out.snesAddress = 0x123456;
        EXPECT_FALSE(validMapperOptions(options));
        // Both addresses are ordinary ones, so the refusal has to come from the options.
        EXPECT_FALSE(convertSnesAddressMapped(0x008000, options, out));
        EXPECT_FALSE(convertPcAddressMapped(0x000000, options, out));
        // Both entry points got the same out, so this one check covers the two of them.
        EXPECT_EQ(out.snesAddress, 0x123456u);
    }
}
