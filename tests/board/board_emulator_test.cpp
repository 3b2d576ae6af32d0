// The board conversions against an emulator: each case builds a cartridge whose bytes name
// their own offsets, runs it in the bsnes-mercury libretro core through snes-oracle, and
// compares what the console read at each probed address with the board conversion's answer
// (ROM offset, SRAM offset or open bus) under the board its header declares. Where the core is
// known to decode otherwise, the difference is listed below with its reason; a listed difference
// must still show, so the list cannot go stale. Skips when the core cannot be loaded.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/mapper_options.h"
#include "engine/mapping_choice.h"
#include "rom/board_layout.h"
#include "rom/byte_source.h"
#include "rom/header_report.h"
#include "tests/board/oracle_cart.h"
#include "tests/support/scratch_folder.h"

#ifndef ZORVANE_ORACLE
#error "ZORVANE_ORACLE must name the built snes-oracle"
#endif

namespace {

constexpr int OracleNoCore = 2;
constexpr uint32_t KiB = 1024;
constexpr uint32_t MiB = 1024 * KiB;
constexpr uint32_t DataRomStart = 0x100000; // an SPC7110 image's data ROM, as data.rom
constexpr uint32_t CopierSize = 0x200;

struct Mapping {
    bool mapper;
    RomType type;
    MapperType mapperType;
};
constexpr Mapping LoRomMapping{false, LoRom, Sa1Mapper};
constexpr Mapping HiRomMapping{false, HiRom, Sa1Mapper};
constexpr Mapping ExHiRomMapping{false, ExHiRom, Sa1Mapper};
constexpr Mapping Sa1Mapping{true, LoRom, Sa1Mapper};
constexpr Mapping SuperFxMapping{true, LoRom, SuperFxMapper};
constexpr Mapping Sdd1Mapping{true, LoRom, Sdd1Mapper};
constexpr Mapping Spc7110Mapping{true, LoRom, Spc7110Mapper};

struct BoardCase {
    const char* name;
    oracle::CartLayout cart;
    Mapping mapping;
    uint32_t cartRamFill;                // bytes of patterned cartridge RAM given to the core
    std::vector<uint32_t> sa1Banks = {}; // the registers the program writes, as Zorvane takes them
    uint32_t bmaps = 0;
    std::vector<uint32_t> chipBanks = {}; // S-DD1 4804-4807 or SPC7110 4831-4833
};

// Where the core reads otherwise than real boards decode, with the reason. Not run at all:
// ExLoROM, whose layout in this core (header at 7FC0, the first 4 MiB in 00-7F) is not the
// common one (header at 407FC0, the first 4 MiB in 80-FF); the board model only folds its
// ROM and sizes its SRAM.
struct KnownDifference {
    const char* caseName;
    uint32_t firstBank, lastBank, firstOffset, lastOffset;
    const char* reason;
};

const KnownDifference knownDifferences[] = {
    {"lorom-2m-sram-64k", 0x71, 0x7D, 0x0000, 0x7FFF,
     "the core steps LoROM SRAM by 64 KiB a bank, so SRAM past 32 KiB never shows; boards step "
     "by 32 KiB"},
    {"lorom-2m-sram-64k", 0xF1, 0xFF, 0x0000, 0x7FFF, "as in 71-7D"},
    {"sa1-3m-bwram-64k", 0x41, 0x4F, 0x0000, 0xFFFF,
     "the core reads BW-RAM at 40-4F without folding it into its size"},
    {"sdd1-4m-sram-8k", 0x20, 0x3F, 0x6000, 0x7FFF,
     "the core's SRAM window there answers only in the banks whose reduced address selects "
     "it; its own board description decodes all of them"},
    {"sdd1-4m-sram-8k", 0xA0, 0xBF, 0x6000, 0x7FFF, "as in 20-3F"},
    {"sdd1-4m-sram-8k", 0x80, 0xBF, 0x8000, 0xFFFF,
     "the core lets 80-9F and A0-BF follow the bank registers 4804 and 4805; the fixed LoROM "
     "banks are the common convention"},
};

uint8_t code(uint32_t size) {
    uint8_t c = 0;
    while ((KiB << c) < size)
        c++;
    return c;
}

oracle::CartLayout cart(uint32_t romSize, uint32_t place, uint8_t mapMode, uint8_t cartType,
                        uint32_t sramSize, std::vector<oracle::RegisterWrite> writes = {},
                        uint8_t subType = 0, bool copier = false) {
    return {romSize,  place,         mapMode,
            cartType, code(romSize), static_cast<uint8_t>(sramSize == 0 ? 0 : code(sramSize)),
            subType,  copier,        std::move(writes)};
}

const std::vector<BoardCase>& boardCases() {
    static const std::vector<BoardCase> cases = {
        {"lorom-2m-sram-8k", cart(2 * MiB, 0x7FC0, 0x20, 0x02, 8 * KiB), LoRomMapping, 8 * KiB},
        {"lorom-4m-sram-8k", cart(4 * MiB, 0x7FC0, 0x20, 0x02, 8 * KiB), LoRomMapping, 8 * KiB},
        {"lorom-3m", cart(3 * MiB, 0x7FC0, 0x20, 0x00, 0), LoRomMapping, 0},
        {"lorom-2m-sram-64k", cart(2 * MiB, 0x7FC0, 0x20, 0x02, 64 * KiB), LoRomMapping, 64 * KiB},
        {"lorom-1m-sram-32k-copier", cart(1 * MiB, 0x7FC0, 0x20, 0x02, 32 * KiB, {}, 0, true),
         LoRomMapping, 32 * KiB},
        {"hirom-4m-sram-8k", cart(4 * MiB, 0xFFC0, 0x21, 0x02, 8 * KiB), HiRomMapping, 8 * KiB},
        {"hirom-3m-sram-32k", cart(3 * MiB, 0xFFC0, 0x21, 0x02, 32 * KiB), HiRomMapping, 32 * KiB},
        {"hirom-2m", cart(2 * MiB, 0xFFC0, 0x21, 0x00, 0), HiRomMapping, 0},
        {"exhirom-6m-sram-8k", cart(6 * MiB, 0x40FFC0, 0x25, 0x02, 8 * KiB), ExHiRomMapping,
         8 * KiB},
        {"exhirom-8m", cart(8 * MiB, 0x40FFC0, 0x25, 0x00, 0), ExHiRomMapping, 0},
        {"sa1-3m-bwram-64k",
         cart(3 * MiB, 0x7FC0, 0x23, 0x35, 64 * KiB,
              {{0x2221, 0x83}, {0x2222, 0x02}, {0x2223, 0x01}, {0x2224, 0x03}}),
         Sa1Mapping,
         64 * KiB,
         {0x00, 0x83, 0x02, 0x01},
         3},
        // The core gives a GSU board 128 KiB of game-pak RAM whatever the header says; so
        // does the mapping.
        {"superfx-1.5m", cart(3 * MiB / 2, 0x7FC0, 0x20, 0x15, 32 * KiB), SuperFxMapping,
         128 * KiB},
        {"sdd1-4m-sram-8k",
         cart(4 * MiB, 0x7FC0, 0x32, 0x45, 8 * KiB,
              {{0x4804, 0x03}, {0x4805, 0x02}, {0x4806, 0x01}, {0x4807, 0x00}}),
         Sdd1Mapping,
         8 * KiB,
         {},
         0,
         {3, 2, 1, 0}},
        // The core masks data-ROM blocks by 4834 (2: 4 MiB), and SRAM answers once 4830 allows.
        {"spc7110-5m-sram-8k",
         cart(5 * MiB, 0xFFC0, 0x3A, 0xF5, 8 * KiB,
              {{0x4830, 0x80}, {0x4834, 0x02}, {0x4831, 0x03}, {0x4832, 0x02}, {0x4833, 0x01}}),
         Spc7110Mapping,
         8 * KiB,
         {},
         0,
         {3, 2, 1}},
    };
    return cases;
}

// The mapping choice a case converts under, its board taken from the image's header as
// zorvane-cli takes it; info's suggestion for that header must name the same mapping.
struct Converter {
    MappingChoice choice;

    explicit Converter(const BoardCase& c) {
        const Mapping& mapping = c.mapping;
        choice.mapper = mapping.mapper;
        choice.romType = mapping.type;
        MapperOptions& options = choice.options;
        options.type = mapping.mapperType;
        options.includeCopierHeader = c.cart.copierHeader;
        for (size_t i = 0; i < c.sa1Banks.size(); i++)
            options.sa1Banks[i] = c.sa1Banks[i];
        options.bmaps = c.bmaps;
        for (size_t i = 0; i < c.chipBanks.size(); i++) {
            if (mapping.mapperType == Sdd1Mapper)
                options.sdd1Banks[i] = c.chipBanks[i];
            else
                options.spc7110Banks[i] = c.chipBanks[i];
        }
        std::vector<uint8_t> file = oracle::buildImage(c.cart, {});
        if (c.cart.copierHeader)
            file.insert(file.begin(), CopierSize, 0);
        RomMemoryImage memory{file.data(), file.size()};
        const RomByteSource source{file.size(), readRomMemoryImage, &memory};
        static HeaderReport report;
        EXPECT_TRUE(reportRomHeader(source, report)) << report.reason;
        EXPECT_TRUE(boardLayoutOf(report, choice.board));
        EXPECT_EQ(report.suggestedChip, suggestion(mapping));
        if (!mapping.mapper) {
            EXPECT_EQ(report.suggestedType, mapping.type);
        }
    }

    static SuggestedChip suggestion(const Mapping& mapping) {
        if (!mapping.mapper)
            return SuggestMapping;
        switch (mapping.mapperType) {
        case Sa1Mapper: return SuggestSa1;
        case SuperFxMapper: return SuggestSuperFx;
        case Sdd1Mapper: return SuggestSdd1;
        case Spc7110Mapper: return SuggestSpc7110;
        case NoRomMapper: break;
        }
        return SuggestMapping;
    }

    Conversion convert(uint32_t s) const {
        Conversion c{};
        EXPECT_TRUE(convertSnesWithChoice(s, choice, c));
        return c;
    }
};

// Every bank but work RAM at a few offsets each; the system banks from 6000 up, where no
// register lies. Addresses the conversion calls registers or work RAM are left out: reading
// a chip's port has effects.
std::vector<uint32_t> probesFor(const Converter& converter) {
    static const uint32_t offsets[] = {0x0000, 0x4000, 0x6000, 0x7FF0, 0x8000, 0xC000, 0xFFF0};
    std::vector<uint32_t> probes;
    for (uint32_t bank = 0; bank < 0x100; bank++) {
        for (uint32_t offset : offsets) {
            const uint32_t s = bank << 16 | offset;
            if ((bank & 0x7F) <= 0x3F && offset < 0x6000)
                continue;
            const Conversion c = converter.convert(s);
            if (c.region == RegionRegister || c.region == RegionWorkRam)
                continue;
            probes.push_back(s);
        }
    }
    return probes;
}

class BoardEmulator : public ScratchFolder {
  protected:
    // Runs the oracle in the scratch folder; its exit status.
    int runOracle(const std::vector<std::string>& args) {
        const std::string log = dir + "/oracle.log";
        const pid_t pid = fork();
        if (pid == 0) {
            alarm(60);
            if (chdir(dir.c_str()) != 0 || freopen(log.c_str(), "w", stderr) == nullptr)
                _exit(127);
            std::vector<char*> argv{const_cast<char*>(ZORVANE_ORACLE)};
            for (const std::string& a : args)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(ZORVANE_ORACLE, argv.data());
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        std::ifstream in(log);
        oracleLog.assign(std::istreambuf_iterator<char>(in), {});
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::vector<uint8_t> readFile(const std::string& name) {
        std::ifstream in(dir + "/" + name, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }

    std::string oracleLog;
};

const KnownDifference* knownDifference(const char* caseName, uint32_t s) {
    for (const KnownDifference& d : knownDifferences) {
        const uint32_t bank = s >> 16, offset = s & 0xFFFF;
        if (std::string(d.caseName) == caseName && bank >= d.firstBank && bank <= d.lastBank &&
            offset >= d.firstOffset && offset <= d.lastOffset)
            return &d;
    }
    return nullptr;
}

TEST_F(BoardEmulator, ReadsMatchTheBoardConversions) {
    std::vector<const KnownDifference*> seen;
    for (const BoardCase& boardCase : boardCases()) {
        SCOPED_TRACE(boardCase.name);
        const Converter converter(boardCase);
        const std::vector<uint32_t> probes = probesFor(converter);
        const std::vector<uint8_t> image = oracle::buildImage(boardCase.cart, probes);
        ASSERT_FALSE(image.empty()) << "the probe table does not fit";
        std::vector<uint8_t> file = image;
        if (boardCase.cart.copierHeader)
            file.insert(file.begin(), CopierSize, 0);
        write("cart.sfc", file);
        if (boardCase.mapping.mapperType == Spc7110Mapper && boardCase.mapping.mapper)
            write("data.rom", std::vector<uint8_t>(image.begin() + DataRomStart, image.end()));
        std::vector<std::string> args{"cart.sfc", "wram.bin"};
        const std::vector<uint8_t> cartRam =
            oracle::pattern(boardCase.cartRamFill, oracle::RamMark);
        if (!cartRam.empty()) {
            write("ram.bin", cartRam);
            args.push_back("ram.bin");
        }
        const int status = runOracle(args);
        if (status == OracleNoCore)
            GTEST_SKIP() << "the bsnes-mercury libretro core cannot be loaded: " << oracleLog;
        ASSERT_EQ(status, 0) << oracleLog;
        const std::vector<uint8_t> workRam = readFile("wram.bin");
        ASSERT_GE(workRam.size(), oracle::ResultBase + oracle::GroupSize * probes.size());

        int failures = 0;
        for (size_t i = 0; i < probes.size(); i++) {
            const uint32_t s = probes[i];
            const uint8_t* read = &workRam[oracle::ResultBase + oracle::GroupSize * i];
            const Conversion c = converter.convert(s);
            // What the answer names: image bytes, cartridge-RAM bytes, or the bank byte the
            // last bus cycle left (open bus); a byte past either is a mismatch of its own.
            uint8_t expected[oracle::GroupSize];
            const uint32_t header = boardCase.cart.copierHeader ? CopierSize : 0;
            const uint8_t* bytes = nullptr;
            size_t at = c.pcAddress, size = 0;
            if (c.region == RegionRom)
                bytes = image.data(), at -= header, size = image.size();
            else if (c.region == RegionSram)
                bytes = cartRam.data(), size = cartRam.size();
            const bool open = c.region != RegionRom && c.region != RegionSram;
            bool inside = true;
            for (uint32_t j = 0; j < oracle::GroupSize; j++) {
                inside = inside && (open || at + j < size);
                expected[j] = open            ? static_cast<uint8_t>(s >> 16)
                              : at + j < size ? bytes[at + j]
                                              : 0;
            }
            if (inside && std::equal(expected, expected + oracle::GroupSize, read))
                continue;
            if (const KnownDifference* d = knownDifference(boardCase.name, s)) {
                seen.push_back(d);
                continue;
            }
            char where[16];
            snprintf(where, sizeof where, "%02X:%04X", s >> 16, s & 0xFFFF);
            ADD_FAILURE() << where << ": the console read " << oracle::describe(read, s >> 16)
                          << ", Zorvane says "
                          << (inside ? oracle::describe(expected, s >> 16) : "past the end") << " ("
                          << c.snesCaption << " -> " << c.pcCaption << ")";
            if (++failures == 12)
                break;
        }
    }
    for (const KnownDifference& d : knownDifferences) {
        EXPECT_NE(std::find(seen.begin(), seen.end(), &d), seen.end())
            << d.caseName << " no longer shows the listed difference: " << d.reason;
    }
}

} // namespace
