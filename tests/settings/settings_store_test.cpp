// Loading and saving in the real registry of the test run's private Wine prefix: the
// values are planted and read back with the platform's own calls.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "settings/settings_store.h"
#include "settings/window_settings.h"
#include "text/utf8_text.h"

namespace {

// Most tests here plant raw values under this key, call loadSettings or saveSettings, then check
// the fields or read the raw values back. The store has to use the same path, or it would never
// see what the tests plant.
const wchar_t KeyPath[] = L"Software\\Quillfen\\Zorvane\\Settings";

// Shared by the whole file and changed by loads, so SetUp resets it along with converterState.
WindowSettings window; // the stored fields the store fills and saves

// The result is ignored because the key is often absent, as before the first test.
void deleteKey() {
    RegDeleteTreeW(HKEY_CURRENT_USER, KeyPath);
}

bool keyExists() {
    HKEY key;
    // Opens rather than creates, so the check cannot itself bring the key into being.
    if (RegOpenKeyExW(HKEY_CURRENT_USER, KeyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return false;
    }
    RegCloseKey(key);
    return true;
}

// Creates the key if needed. Type and size go in unchecked, so a test can store a mismatch such as
// an 8-byte REG_DWORD. ASSERT_EQ needs a function returning void, and a failure leaves this
// helper, not the calling test.
void plant(const wchar_t* name, DWORD type, const void* data, DWORD size) {
    HKEY key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, KeyPath, 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

void plantDword(const wchar_t* name, uint32_t value) {
    plant(name, REG_DWORD, &value, 4);
}

void plantText(const wchar_t* name, const std::wstring& text) {
    // The size is in bytes and counts the terminator: 254 characters take 255 * 2 = 510 bytes.
    plant(name, REG_SZ, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

// A missing key or value leaves present false and data empty.
struct Stored {
    bool present = false;
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
    uint32_t dword() const {
        uint32_t value = 0;
        // Copies at most 4 bytes over a zeroed value, so the two bytes 0x16 0x00 give 0x00000016.
        memcpy(&value, data.data(), data.size() < 4 ? data.size() : 4);
        return value;
    }
    std::wstring text() const {
        // The stored data includes its terminator. Going through c_str() cuts the result at the
        // first one, so it compares equal to a plain literal.
        return std::wstring(reinterpret_cast<const wchar_t*>(data.data()),
                            data.size() / sizeof(wchar_t))
            .c_str();
    }
};

Stored readBack(const wchar_t* name) {
    Stored stored;
    HKEY key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, KeyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return stored;
    }
    DWORD size = 0;
    // The first query, with no buffer, only asks for the size; the second fills the resized data,
    // and present depends on that one.
    if (RegQueryValueExW(key, name, nullptr, &stored.type, nullptr, &size) == ERROR_SUCCESS) {
        stored.data.resize(size);
        stored.present = RegQueryValueExW(key, name, nullptr, &stored.type, stored.data.data(),
                                          &size) == ERROR_SUCCESS;
    }
    RegCloseKey(key);
    return stored;
}

class SettingsStoreTest : public testing::Test {
  protected:
    void SetUp() override {
        // Set for every test, because AnsiCallsRoundTrip switches it to 0.
        UseWideCalls = 1;
        HasUtf8CodePage = IsValidCodePage(CP_UTF8) ? 1 : 0;
        converterState = ConverterState{};
        window = WindowSettings{};
        // Without the key, each test starts as a first run and sees no values from an earlier one.
        deleteKey();
    }
    void TearDown() override { deleteKey(); }
};

TEST_F(SettingsStoreTest, FirstRunCreatesTheKeyAndSavesTheDefaults) {
    ASSERT_FALSE(keyExists());
    loadSettings(window);
    EXPECT_TRUE(keyExists());
    // Loading creates the key but writes no Options value; that appears only with the save below.
    EXPECT_FALSE(readBack(L"Options").present);
    EXPECT_TRUE(converterState.includeCopierHeader);
    EXPECT_TRUE(converterState.formatResults);
    EXPECT_EQ(converterState.romType, LoRom);
    EXPECT_EQ(converterState.lastEdited, SnesSide);
    EXPECT_TRUE(window.topMost);
    EXPECT_TRUE(window.pcOnLeft);
    EXPECT_EQ(window.layout, Expanded);
    EXPECT_FALSE(window.positionKnown);
    EXPECT_STREQ(window.lastInput, "");

    // What the first window leaves behind: converted from the PC side, a position, "200".
    converterState.lastEdited = PcSide;
    window.windowLeft = -8;
    window.windowTop = 120;
    strcpy(window.lastInput, "200");
    saveSettings(window);
    Stored options = readBack(L"Options");
    EXPECT_EQ(options.type, DWORD(REG_DWORD));
    EXPECT_EQ(options.data.size(), 4u);
    // Layout 3 gives 0x00300000, the default reserved bits 0xFE0, and all five flags 0x1F; LoRom
    // adds nothing.
    EXPECT_EQ(options.dword(), 0x00300FFFu);
    // A negative position is stored as its two's complement, 0xFFFFFFF8 for -8.
    EXPECT_EQ(readBack(L"X").dword(), uint32_t(-8));
    EXPECT_EQ(readBack(L"Y").dword(), 120u);
    Stored input = readBack(L"LastConversion");
    EXPECT_EQ(input.type, DWORD(REG_SZ));
    EXPECT_EQ(input.data.size(), 4 * sizeof(wchar_t)); // one terminator counted
    EXPECT_EQ(input.text(), L"200");
}

TEST_F(SettingsStoreTest, StoredWordRoundTrips) {
    // The top byte 0x02 is HiRom, the next four bits are layout 1, and 0x09 sets the copier-header
    // and PC-side flags.
    plantDword(L"Options", 0x02100009);
    loadSettings(window);
    EXPECT_EQ(converterState.romType, HiRom);
    EXPECT_EQ(window.layout, Medium);
    EXPECT_TRUE(converterState.includeCopierHeader);
    EXPECT_EQ(converterState.lastEdited, PcSide);
    EXPECT_FALSE(window.topMost);
    EXPECT_FALSE(converterState.formatResults);
    EXPECT_FALSE(window.pcOnLeft);
    saveSettings(window);
    // The reserved bits were stored as zero and stay zero instead of becoming the default 0xFE0.
    EXPECT_EQ(readBack(L"Options").dword(), 0x02100009u);
}

TEST_F(SettingsStoreTest, ReservedBitsAndOutOfRangeFieldsAreCarried) {
    plantDword(L"Options", 0x09F5A5A4); // romType 9, layout 15, reserved bits 0x5A5A0
    loadSettings(window);
    EXPECT_EQ(uint32_t(converterState.romType), 9u);
    EXPECT_EQ(uint32_t(window.layout), 15u);
    // This flag is bit 0, so the saved word may differ from the planted one only in its last
    // digit, 4 becoming 5.
    converterState.includeCopierHeader = true; // one change of a known bit
    saveSettings(window);
    EXPECT_EQ(readBack(L"Options").dword(), 0x09F5A5A5u);
}

TEST_F(SettingsStoreTest, PositionKnownComesFromYAlone) {
    plantDword(L"Y", uint32_t(-30));
    loadSettings(window);
    EXPECT_EQ(window.windowTop, -30);
    EXPECT_EQ(window.windowLeft, 0);
    EXPECT_TRUE(window.positionKnown);

    // Removes the planted Y and resets the fields, so the second half rests on X alone.
    deleteKey();
    window = WindowSettings{};
    plantDword(L"X", 40);
    loadSettings(window);
    EXPECT_EQ(window.windowLeft, 40);
    EXPECT_FALSE(window.positionKnown);
}

TEST_F(SettingsStoreTest, LastInputLoadsUpTo254Bytes) {
    // 254 characters and a terminator need 255 bytes and fit; the 255 planted below need 256, so
    // the field stays empty.
    plantText(L"LastConversion", std::wstring(254, L'8'));
    loadSettings(window);
    EXPECT_EQ(std::string(window.lastInput), std::string(254, '8'));

    window = WindowSettings{};
    plantText(L"LastConversion", std::wstring(255, L'8'));
    loadSettings(window);
    EXPECT_STREQ(window.lastInput, "");

    // Text beyond ASCII is UTF-8 inside and the platform's form in the store: "ü" is two
    // UTF-8 bytes, so 127 of them and a terminator need 255 bytes and still load.
    window = WindowSettings{};
    plantText(L"LastConversion", std::wstring(127, L'\u00FC'));
    loadSettings(window);
    EXPECT_EQ(strlen(window.lastInput), 254u);
    // Overwrites the planted text, so the final check can pass only if the save wrote it again.
    plantText(L"LastConversion", L"");
    saveSettings(window);
    EXPECT_EQ(readBack(L"LastConversion").text(), std::wstring(127, L'\u00FC'));
}

// A value shorter than 4 bytes counts its missing bytes as zero.
TEST_F(SettingsStoreTest, ShortValuesLoadWithZeroBytes) {
    const BYTE options[2] = {0x16, 0x00}; // top-most, format, PC on left; layout Small
    // Missing bytes are zero, not a sign extension, so this loads as 65535 and not -1.
    const BYTE left[2] = {0xFF, 0xFF};
    plant(L"Options", REG_DWORD, options, 2);
    plant(L"X", REG_DWORD, left, 2);
    loadSettings(window);
    EXPECT_FALSE(converterState.includeCopierHeader);
    EXPECT_TRUE(window.topMost);
    EXPECT_TRUE(converterState.formatResults);
    EXPECT_TRUE(window.pcOnLeft);
    EXPECT_EQ(window.layout, Small);
    EXPECT_EQ(converterState.romType, LoRom);
    EXPECT_EQ(window.windowLeft, 0xFFFF);
    saveSettings(window);
    // A short value still counts as a stored word, so the default 0xFE0 is not added.
    EXPECT_EQ(readBack(L"Options").dword(), 0x00000016u); // reserved bits as stored: zero
    EXPECT_EQ(readBack(L"Options").data.size(), 4u);
}

// Values of another type or larger than 4 bytes are unreadable: the fields keep their
// values, and the save writes the proper types with the default reserved bits.
TEST_F(SettingsStoreTest, WrongTypesAndOversizedValuesAreIgnored) {
    // Its first four bytes would read as HiRom and layout Medium, so the unchanged LoRom and
    // Expanded below show that the whole value was rejected.
    const BYTE eight[8] = {0x09, 0x00, 0x10, 0x02, 0, 0, 0, 0};
    plant(L"Options", REG_DWORD, eight, 8);
    // Four bytes is the right size here; only the type is wrong.
    plant(L"X", REG_BINARY, eight, 4);
    plantText(L"Y", L"12");
    plantDword(L"LastConversion", 0x00383038);
    // A non-empty start value shows that the field is left alone, not cleared.
    strcpy(window.lastInput, "keep");
    loadSettings(window);
    EXPECT_EQ(converterState.romType, LoRom);
    EXPECT_EQ(window.layout, Expanded);
    EXPECT_EQ(window.windowLeft, 0);
    EXPECT_EQ(window.windowTop, 0);
    EXPECT_FALSE(window.positionKnown);
    EXPECT_STREQ(window.lastInput, "keep");

    // Makes the save meet an existing value of the wrong type, which it has to replace with a
    // REG_DWORD.
    plantText(L"Options", L"7");
    saveSettings(window);
    Stored options = readBack(L"Options");
    EXPECT_EQ(options.type, DWORD(REG_DWORD));
    EXPECT_EQ(options.dword(), 0x00300FF7u);
    EXPECT_EQ(readBack(L"Y").type, DWORD(REG_DWORD));
    EXPECT_EQ(readBack(L"LastConversion").text(), L"keep");
}

// The ANSI forms of the calls store and load the same values.
TEST_F(SettingsStoreTest, AnsiCallsRoundTrip) {
    // Affects only the store's calls; plant and readBack always use the wide forms.
    UseWideCalls = 0;
    converterState.romType = ExHiRom;
    window.windowLeft = 300;
    strcpy(window.lastInput, "$C0:FFC0");
    // No load came before and SetUp deleted the key, so the save has to create it.
    saveSettings(window);
    // Back to defaults, so the values checked below can come only from the registry.
    converterState = ConverterState{};
    window = WindowSettings{};
    loadSettings(window);
    EXPECT_EQ(converterState.romType, ExHiRom);
    EXPECT_EQ(window.windowLeft, 300);
    EXPECT_STREQ(window.lastInput, "$C0:FFC0");
    // Written through an ANSI call and read through a wide one, the text must still match.
    EXPECT_EQ(readBack(L"LastConversion").text(), L"$C0:FFC0");
}

} // namespace
