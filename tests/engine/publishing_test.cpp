// Publishing: the order of the view calls, the nested conversion that writing the other
// field causes and its end at the change test, reconvert from either side, and mapping
// types that select nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "recording_view.h"

using Log = std::vector<std::string>;

// Comparing the whole log fixes both the calls and their order. $80:8000 is image offset 0, and
// the 0x200 header makes it $00:0200. The PC address has to be stored before the PC field is
// written: the nested conversion then reads a number equal to the stored one and stops, where it
// would otherwise publish a second set.
TEST(Publishing, FromSnesInOrderWithTheNestedConversionStopping) {
    ConverterState state;
    RecordingView view(state);
    view.type(SnesSide, "$80:8000");
    const Log expected = {
        "fieldText snes",
        "setLabelText snes SNES LoROM\r\n$80:8000",
        "setFieldText pc $00:0200",
        "fieldText pc", // the nested convertFromPc reads the text just written and stops
        "setLabelText pc PC File Address\r\n$00:0200",
        "showArrow snes",
    };
    EXPECT_EQ(view.log, expected);
    EXPECT_EQ(state.lastEdited, SnesSide);
}

// The labels are set in the same order as from the SNES side, only the written field and the arrow
// change. The x in 0x200 is skipped as no hexadecimal digit; taking off the header leaves offset
// 0, which HiROM shows as $C0:0000. The typed field gets no setFieldText, so the user's text
// stays.
TEST(Publishing, FromPcInOrderWithTheNestedConversionStopping) {
    ConverterState state;
    state.romType = HiRom;
    RecordingView view(state);
    view.type(PcSide, "0x200");
    const Log expected = {
        "fieldText pc",
        "setFieldText snes $C0:0000",
        "fieldText snes",
        "setLabelText snes SNES HiROM\r\n$C0:0000",
        "setLabelText pc PC File Address\r\n$00:0200",
        "showArrow pc",
    };
    EXPECT_EQ(view.log, expected);
    EXPECT_EQ(state.lastEdited, PcSide);
}

// The inputs reach work RAM, a register, an address outside what the type maps, and file offsets
// too low to convert: 1FF is the last byte of the 0x200 header.
TEST(Publishing, SpecialRegionAndInvalidOutcomesPublishAllFourItems) {
    const struct {
        RomType type;
        EditedSide side;
        const char* input;
    } cases[] = {
        {LoRom, SnesSide, "7E:0000"}, {LoRom, SnesSide, "00:2100"}, {ZsnesVram, SnesSide, "8000"},
        {LoRom, PcSide, "1FF"},       {ZsnesRam, PcSide, "0"},
    };
    for (const auto& c : cases) {
        ConverterState state;
        state.romType = c.type;
        // Starts from the opposite side, so that the last check proves the conversion set it.
        state.lastEdited = c.side == SnesSide ? PcSide : SnesSide;
        // Without this, an input that parses to the address already stored would stop at the
        // change test and leave one log entry.
        forceBothSides(state);
        RecordingView view(state);
        view.type(c.side, c.input);
        // Two reads, one by the outer and one by the nested conversion, and four published items:
        // the other field, both labels and the arrow.
        ASSERT_EQ(view.log.size(), 6u) << c.input;
        EXPECT_EQ(view.log.back(), std::string("showArrow ") + sideName(c.side)) << c.input;
        EXPECT_EQ(state.lastEdited, c.side) << c.input;
    }
}

// The change test compares parsed numbers, not texts. All four variants give 0x8000: punctuation
// and the x are skipped, and in 0080001 only the first six digits count, which drops the final 1.
// The read is the only call left in the log.
TEST(ChangeTest, AnUnchangedNumberPublishesNothing) {
    ConverterState state;
    RecordingView view(state);
    view.type(SnesSide, "8000");
    state.lastEdited = PcSide; // to see that the change test leaves it alone
    for (const char* same : {"008000", "$00:8000", "8000x", "0080001"}) {
        view.log.clear();
        view.type(SnesSide, same);
        EXPECT_EQ(view.log, Log{"fieldText snes"}) << same;
    }
    EXPECT_EQ(state.lastEdited, PcSide);
}

// Each first text is a mirror that the conversion stores under another address: 80:2100 as
// 00:2100, AF:6000 as 00:6000, 80:0100 as 7E:0100. Typing that stored address next must stop at
// the change test. The register and the reserved address have no place in a file, so their PC
// field shows zero.
TEST(ChangeTest, SpecialRegionAddressStandsForItsField) {
    // The outcome's address is what is stored: a text that parses to it publishes nothing,
    // the screen already shows its result.
    const struct {
        const char* first;
        const char* same;
        const char* pcField;
    } cases[] = {
        {"80:2100", "00:2100", "$00:0000"},
        {"AF:6000", "6000", "$00:0000"},
        {"80:0100", "7E:0100", "$00:0D13"},
    };
    for (const auto& c : cases) {
        ConverterState state;
        RecordingView view(state);
        view.type(SnesSide, c.first);
        view.log.clear();
        view.type(SnesSide, c.same);
        EXPECT_EQ(view.log, Log{"fieldText snes"}) << c.first;
        EXPECT_EQ(view.field[PcSide], c.pcField) << c.first;
    }
}

// The field text has not changed between the calls, so reconvert has to get past the change test
// that stops a repeated edit. It runs the side in lastEdited and leaves that side as it is.
TEST(Reconvert, RunsTheLastSideAgainWithTheNewOptions) {
    ConverterState state;
    RecordingView view(state);
    view.type(PcSide, "200");
    ASSERT_EQ(view.field[SnesSide], "$00:8000");

    // Formatting affects the field only; the address in the label keeps its bank form.
    state.formatResults = false;
    view.log.clear();
    reconvert(state, view);
    EXPECT_EQ(view.field[SnesSide], "008000");
    EXPECT_EQ(view.labelText[SnesSide], "SNES LoROM\r\n$00:8000");
    EXPECT_EQ(view.log.front(), "fieldText pc");
    EXPECT_EQ(view.log.back(), "showArrow pc");
    EXPECT_EQ(state.lastEdited, PcSide);

    // With no header to take off, 200 is itself the image offset, so the result moves from 8000 to
    // 8200.
    state.includeCopierHeader = false;
    reconvert(state, view);
    EXPECT_EQ(view.field[SnesSide], "008200");

    // Typing here makes SNES the last side, so the next reconvert rewrites the PC field. Bank 01
    // at 8000 is LoROM offset 0x8000, with no header added.
    view.type(SnesSide, "01:8000");
    EXPECT_EQ(view.field[PcSide], "008000");
    // HiROM banks hold 0x10000 bytes, so 01:8000 becomes 0x18000, and the header brings it to
    // 0x18200.
    state.romType = HiRom;
    state.includeCopierHeader = true;
    reconvert(state, view);
    EXPECT_EQ(view.field[PcSide], "018200");
    EXPECT_EQ(view.labelText[SnesSide], "SNES HiROM\r\n$01:8000");
    EXPECT_EQ(state.lastEdited, SnesSide);
}

// A type that selects no mapping still has to finish a conversion: the typed address is stored,
// the texts are published unchanged and the arrow is shown. The loops cover both sides, with and
// without the nested conversion.
TEST(UnknownRomType, StoresTheAddressAndPublishesTheStateAsItStands) {
    for (uint32_t type : {7u, 255u, 0xFFFFFFFFu}) {
        for (EditedSide side : {SnesSide, PcSide}) {
            for (bool reenter : {false, true}) {
                SCOPED_TRACE(std::to_string(type) + " from " + sideName(side) +
                             (reenter ? " with re-entry" : ""));
                ConverterState state;
                RecordingView view(state);
                view.type(PcSide, "200"); // texts of an earlier LoROM conversion
                // A full copy, since the conversion works on state itself and the texts are
                // compared with it afterwards.
                const ConverterState before = state;
                state.romType = static_cast<RomType>(type);
                state.lastEdited = side == SnesSide ? PcSide : SnesSide;
                view.reenter = reenter;
                view.log.clear();

                // 0x123456 differs from both stored addresses, 0x8000 and 0x200, so the edit
                // passes the change test.
                view.type(side, "123456");
                EXPECT_STREQ(state.snesValueText, before.snesValueText);
                EXPECT_STREQ(state.pcValueText, before.pcValueText);
                EXPECT_STREQ(state.snesLabelText, before.snesLabelText);
                EXPECT_STREQ(state.pcLabelText, before.pcLabelText);
                EXPECT_EQ(view.labelText[SnesSide], before.snesLabelText);
                EXPECT_EQ(view.labelText[PcSide], before.pcLabelText);
                EXPECT_EQ(view.log.back(), std::string("showArrow ") + sideName(side));
                EXPECT_EQ(state.lastEdited, side);
                if (!reenter) {
                    EXPECT_EQ(side == SnesSide ? state.snesAddress : state.pcAddress, 0x123456u);
                    // One read and the four published items; with re-entry off, no nested read is
                    // added.
                    EXPECT_EQ(view.log.size(), 5u);
                }
                // With re-entry the stale text written into the other field meets the
                // change test at once.
                EXPECT_LE(view.log.size(), 20u);

                view.log.clear();
                reconvert(state, view);
                EXPECT_EQ(view.log.back(), std::string("showArrow ") + sideName(side));
            }
        }
    }
}

// With no earlier conversion there are no texts to repeat, so the field and both labels are
// published empty. arrowFrom starts at -1, which makes the last check prove that the conversion
// ran to its end.
TEST(UnknownRomType, FreshStatePublishesEmptyTexts) {
    ConverterState state;
    state.romType = static_cast<RomType>(7);
    RecordingView view(state);
    view.type(SnesSide, "808000");
    EXPECT_EQ(state.snesAddress, 0x808000u);
    EXPECT_EQ(view.field[PcSide], "");
    EXPECT_EQ(view.labelText[SnesSide], "");
    EXPECT_EQ(view.labelText[PcSide], "");
    EXPECT_EQ(view.arrowFrom, SnesSide);
}

TEST(UnknownRomType, TheEditedFieldKeepsItsText) {
    // A window opening on a damaged stored type (both sides forced, the restored text
    // written into its field), and one whose state holds the texts of an earlier conversion.
    for (uint32_t type : {7u, 0x30u, 0xFFu, 0xFFFFFFFFu}) {
        for (EditedSide side : {SnesSide, PcSide}) {
            for (bool earlier : {false, true}) {
                SCOPED_TRACE(std::to_string(type) + " from " + sideName(side) +
                             (earlier ? " after a conversion" : " at start"));
                ConverterState state;
                RecordingView view(state);
                if (earlier)
                    view.type(SnesSide, "C0:8000");
                const EditedSide other = side == SnesSide ? PcSide : SnesSide;
                // Copied before the edit, because the other field must receive exactly what the
                // state held at this point. Without an earlier conversion it is empty.
                const std::string stale =
                    side == SnesSide ? state.pcValueText : state.snesValueText;
                state.romType = static_cast<RomType>(type);
                // With the other side forced too, the nested conversion is not stopped by the
                // change test when it reads the stale text. The checks below make sure it still
                // does not overwrite the field being edited.
                forceBothSides(state);

                view.type(side, "808000");
                EXPECT_EQ(view.field[side], "808000");
                EXPECT_EQ(view.field[other], stale);
                EXPECT_EQ(state.lastEdited, side);
                reconvert(state, view); // a changed option under the same damaged type
                EXPECT_EQ(view.field[side], "808000");
                // A second edit with nothing forced beforehand has to keep its text as well.
                view.type(side, "200");
                EXPECT_EQ(view.field[side], "200");
            }
        }
    }
}
