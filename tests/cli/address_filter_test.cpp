// The address filter on a table of texts: tokens at line starts and ends, inside longer runs
// (kept), without a value (kept), with CR LF and invalid UTF-8 around them, in both
// directions, raw and annotating; each text also fed one byte at a time. And the round
// trip: snes2pc then pc2snes gives the tokens back. The added mappers filter the same way.
#include <gtest/gtest.h>

#include <string>

#include "cli/address_filter.h"
#include "notation/mapping_names.h"
#include "notation/mapper_option_text.h"

struct FilterRun {
    std::string text;
    uint64_t replaced = 0;
    uint64_t kept = 0;
};

// One mapping per type, with the header counted, for the conversions to point at.
static const MappingChoice* typeChoices() {
    static MappingChoice choices[RomTypeCount];
    for (uint32_t type = 0; type < RomTypeCount; type++)
        choices[type].romType = static_cast<RomType>(type);
    return choices;
}

static FilterSettings settingsFor(EditedSide from, RomType type = LoRom, bool raw = false,
                                  bool annotate = false) {
    FilterSettings s;
    const MappingChoice& choice = typeChoices()[type];
    s.conversion = from == SnesSide ? choiceSnesConversion(choice) : choicePcConversion(choice);
    s.from = from;
    s.formatResults = !raw;
    s.annotate = annotate;
    return s;
}

// The input in pieces of `piece` bytes (0: all at once).
static FilterRun runFilter(const FilterSettings& settings, const std::string& input,
                           size_t piece = 0) {
    static OutputBuffer out; // the texts stay far below one buffer, so nothing is flushed
    static AddressFilter filter;
    startOutput(out, nullptr);
    startAddressFilter(filter, settings, out);
    const size_t step = piece == 0 ? input.size() : piece;
    for (size_t i = 0; i < input.size(); i += step)
        filterBytes(filter, input.data() + i, std::min(step, input.size() - i));
    finishFilter(filter);
    return FilterRun{std::string(out.data, out.used), filter.replaced, filter.kept};
}

TEST(AddressFilterTest, ReplacesTokensAndKeepsEveryOtherByte) {
    struct Case {
        const char* name;
        FilterSettings settings;
        std::string in;
        std::string out;
        uint64_t replaced;
        uint64_t kept;
    };
    const FilterSettings snes = settingsFor(SnesSide);
    const FilterSettings pc = settingsFor(PcSide);
    const Case cases[] = {
        {"three forms", snes, "lda $808000\nsta $80:8000\njml 0x808000\n",
         "lda $00:0200\nsta $00:0200\njml $00:0200\n", 3, 0},
        {"line starts and ends, CR LF", snes, "$80:FFFF\r\n0X80ffff\r\n$80fFfF",
         "$00:81FF\r\n$00:81FF\r\n$00:81FF", 3, 0},
        {"inside longer runs", snes, "x0x808000 $8080001 $80:80000 0x8080000 $80800 10x808000",
         "x0x808000 $8080001 $80:80000 0x8080000 $80800 10x808000", 0, 0},
        {"next to other signs", snes, "($808000),y [$80:8000] lda$808000 $808000:$808000",
         "($00:0200),y [$00:0200] lda$00:0200 $00:0200:$00:0200", 5, 0},
        {"a token inside a failed one", snes, "$$808000 $0x808000 0x0x808000",
         "$$00:0200 $$00:0200 0x0x808000", 2, 0},
        {"invalid UTF-8 and NUL", snes, std::string("\xFF\xFE$808000\xC3\0\x80", 12),
         std::string("\xFF\xFE$00:0200\xC3\0\x80", 13), 1, 0},
        {"no value stays", snes, "$00:2100 $808000 $7F:FFFF", "$00:2100 $00:0200 $02:0C12", 2, 1},
        {"cut at the end", snes, "$80:80", "$80:80", 0, 0},
        {"raw", settingsFor(SnesSide, LoRom, true), "$808000 $C0:0000", "000200 200200", 2, 0},
        {"annotate", settingsFor(SnesSide, LoRom, false, true), "lda $808000 ; $00:2100\n",
         "lda $808000 [PC $00:0200] ; $00:2100\n", 1, 1},
        {"annotate other offsets", settingsFor(SnesSide, LoRom, false, true), "$7E:0100",
         "$7E:0100 [ZSNES ZST $00:0D13]", 1, 0},
        {"pc2snes", pc, "0x000200 $00:0100 $40:0200", "$00:8000 $00:0100 $40:0200", 1, 2},
        {"pc2snes annotate", settingsFor(PcSide, HiRom, false, true), "$00:0200\n",
         "$00:0200 [SNES HiROM $C0:0000]\n", 1, 0},
        {"empty", snes, "", "", 0, 0},
    };
    for (const Case& c : cases) {
        for (size_t piece : {0, 1, 3}) {
            const FilterRun run = runFilter(c.settings, c.in, piece);
            EXPECT_EQ(run.text, c.out) << c.name << ", pieces of " << piece;
            EXPECT_EQ(run.replaced, c.replaced) << c.name;
            EXPECT_EQ(run.kept, c.kept) << c.name;
        }
    }
}

TEST(AddressFilterTest, Snes2pcThenPc2snesGivesTheTokensBack) {
    struct Case {
        RomType type;
        const char* text;
    };
    const Case cases[] = {
        {LoRomUpper, "table: $80:8000, $9F:FFFF\r\n  $C0:8000 ; $FF:FFFF\n"},
        {HiRom, "$C0:0000 $C1:2345\n$FF:FFFF"},
        {ExHiRom, "$C0:0000 $40:0000 $7D:FFFF"},
    };
    for (const Case& c : cases) {
        const FilterRun pcText = runFilter(settingsFor(SnesSide, c.type), c.text);
        EXPECT_NE(pcText.text, c.text);
        const FilterRun back = runFilter(settingsFor(PcSide, c.type), pcText.text);
        EXPECT_EQ(back.text, c.text) << c.type;
        EXPECT_EQ(back.replaced, pcText.replaced);
        EXPECT_EQ(back.kept, 0u);
    }
}

// The mapping of a -t name with the header counted and, for sa1, the 8 MiB bank setup.
static MappingChoice choiceFor(const char* type) {
    MappingChoice choice;
    EXPECT_TRUE(findMappingChoice(type, choice)) << type;
    EXPECT_TRUE(parseSa1Banks("04,05,06,07", choice.options.sa1Banks));
    return choice;
}

TEST(AddressFilterTest, TheAddedMappersFilterThroughTheirOwnMapping) {
    struct Case {
        const char* type;
        EditedSide from;
        bool annotate;
        const char* in;
        const char* out;
        uint64_t replaced;
        uint64_t kept;
    };
    const Case cases[] = {
        // SA-1: the LoROM and HiROM windows, a register (no value), BW-RAM.
        {"sa1", SnesSide, false, "jml $C0:0000 ; $00:8000\r\n$00:2200 $40:0010",
         "jml $40:0200 ; $00:0200\r\n$00:2200 $00:0010", 3, 1},
        {"sa1", SnesSide, true, "lda $808000", "lda $808000 [PC $20:0200]", 1, 0},
        {"sa1", PcSide, true, "$40:0200 0x000100", "$40:0200 [SNES SA-1 $C0:0000] 0x000100", 1, 1},
        {"superfx", SnesSide, false, "$01:8000 $C0:1234 $00:3000 $60:0000",
         "$00:8200 $00:1434 $00:3000 $60:0000", 2, 2},
        {"superfx", PcSide, false, "$00:8200 $20:0200", "$01:8000 $20:0200", 1, 1},
        {"norom", SnesSide, false, "$12:3456 $FF:FFFF", "$12:3656 $100:01FF", 2, 0},
        {"norom", PcSide, false, "$12:3656 $00:0100", "$12:3456 $00:0100", 1, 1},
    };
    for (const Case& c : cases) {
        const MappingChoice choice = choiceFor(c.type);
        FilterSettings settings;
        settings.conversion =
            c.from == SnesSide ? choiceSnesConversion(choice) : choicePcConversion(choice);
        settings.from = c.from;
        settings.formatResults = true;
        settings.annotate = c.annotate;
        const FilterRun run = runFilter(settings, c.in, 1);
        EXPECT_EQ(run.text, c.out) << c.type << " " << c.in;
        EXPECT_EQ(run.replaced, c.replaced) << c.type << " " << c.in;
        EXPECT_EQ(run.kept, c.kept) << c.type << " " << c.in;
    }

    // Every window of the 8 MiB SA-1 setup comes back as it went in.
    const MappingChoice sa1 = choiceFor("sa1");
    FilterSettings settings;
    settings.formatResults = true;
    settings.annotate = false;
    settings.conversion = choiceSnesConversion(sa1);
    settings.from = SnesSide;
    const char text[] = "$00:8000 $1F:FFFF $20:8000 $BF:FFFF $C0:0000 $D5:1234 $FF:FFFF";
    const FilterRun pcText = runFilter(settings, text);
    EXPECT_EQ(pcText.replaced, 7u);
    settings.conversion = choicePcConversion(sa1);
    settings.from = PcSide;
    EXPECT_EQ(runFilter(settings, pcText.text).text, text);
}
