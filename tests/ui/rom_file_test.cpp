// Auto-detection on real files and the real open-file dialog, under Wine. The boxes and
// the dialog are found and closed from a second thread; their texts and icons are checked.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "ui/rom_file.h"
#include "tests/support/dialog_watcher.h"
#include "tests/support/utf8_of.h"
#include "tests/rom/rom_test_images.h"
#include "text/text_convert.h"
#include "text/utf8_text.h"

namespace {

// Positions handed to passingHeader to place the header in an image. A copier header in front
// moves it by Shift, so the low position becomes 0x7FD5 + 0x200 = 0x81D5.
constexpr uint32_t Lo = 0x7FD5;
constexpr uint32_t Hi = 0xFFD5;
constexpr uint32_t Shift = 0x200;

// The two texts are compared whole with what the box shows. Their endings differ ("may not always
// be accurate" here, "may not be accurate" below), so they cannot share one template.
const wchar_t Sa1Text[] = L"This game uses the SA-1 MMC chip, which can use bank switching to "
                          L"change which parts of the ROM are accessed for a given bank. Address "
                          L"conversion may not always be accurate.";
const wchar_t Sdd1Text[] = L"This game uses the S-DD1 MMC chip, which can use bank switching to "
                           L"change which parts of the ROM are accessed for a given bank. Address "
                           L"conversion may not be accurate.";

// Converts in two calls: the first only measures, the second fills the string. With a source
// length of -1 the count includes the terminator, so "ab" measures 3 and the resize cuts it back
// to 2. An empty text measures 1 and comes out empty.
std::wstring toWide(const std::string& text) {
    int length = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
    std::wstring out(length, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, &out[0], length);
    out.resize(length - 1);
    return out;
}

// A fresh folder under the temporary directory, with a non-ASCII name.
std::wstring makeTestFolder(const wchar_t* name) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    // GetTempPathW returns a path that ends in a backslash, so the name is appended directly.
    std::wstring folder = std::wstring(temp) + name;
    // The result is not checked, because SetUp asks for the same name before each test and a
    // folder that already exists serves as well.
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

// Replaces whatever the path held before. An empty vector skips fwrite and leaves a file of zero
// length, which the empty.smc case needs. ASSERT macros return from the function they stand in, so
// this helper has to be void.
void writeFile(const std::wstring& path, const std::vector<uint8_t>& bytes) {
    FILE* out = _wfopen(path.c_str(), L"wb");
    ASSERT_NE(out, nullptr);
    if (!bytes.empty()) {
        ASSERT_EQ(fwrite(bytes.data(), 1, bytes.size(), out), bytes.size());
    }
    fclose(out);
}

// Stores the path as UTF-8 in the global buffer that the detection reads. The strict comparison
// keeps one byte for the terminator, so a path that would be cut short fails here and not later as
// a puzzling file error.
void setRomPath(const std::wstring& path) {
    std::string utf8 = toUtf8(path);
    ASSERT_LT(utf8.size(), sizeof romPath);
    snprintf(romPath, sizeof romPath, "%s", utf8.c_str());
}

// Gives each test a hidden owner window and the folder for its files. The owner lets the tests
// check that a box belongs to the window passed in, and detect() wraps the call that blocks while
// a box is open.
class RomFileTest : public testing::Test {
  protected:
    void SetUp() override {
        UseWideCalls = 1;
        HasUtf8CodePage = IsValidCodePage(CP_UTF8) ? 1 : 0;
        owner = CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                                nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(owner, nullptr);
        folder = makeTestFolder(L"zorvane rom ü");
    }
    void TearDown() override { DestroyWindow(owner); }

    // Runs autoDetectRomType on romPath and returns the boxes it showed, each closed by OK.
    std::vector<SeenBox> detect() {
        std::vector<SeenBox> boxes;
        // The callback runs on the watcher's thread while autoDetectRomType blocks this one, so
        // the list is filled under a lock. The inner scope destroys the watcher before the list is
        // returned.
        std::mutex guard;
        {
            DialogWatcher watcher([&](HWND box) {
                SeenBox seen = readBox(box);
                // A box whose text is still empty is neither recorded nor closed, so a half-built
                // box does not end up in the results.
                if (seen.text.empty()) {
                    return false;
                }
                {
                    std::lock_guard<std::mutex> lock(guard);
                    boxes.push_back(seen);
                }
                // Posting returns at once. Sending would hold the watcher's thread until the box
                // had dealt with the click.
                PostMessageW(box, WM_COMMAND, IDOK, 0);
                return true;
            });
            autoDetectRomType(owner);
            EXPECT_TRUE(watcher.unexpected().empty());
        }
        // Checked after each detection, successful or not: the global file handle must not stay
        // set.
        EXPECT_EQ(romFile, nullptr);
        return boxes;
    }

    HWND owner = nullptr;
    std::wstring folder;
};

// One row of the detection table: how to build the file, then the state and box expected
// afterwards. When caption is null, text and icon are not looked at.
struct FileCase {
    const wchar_t* name;
    uint32_t size;
    HeaderSpec header;
    bool copierHeader;
    RomType type;
    const wchar_t* caption; // the one box expected, or null
    const wchar_t* text;
    LPCSTR icon;
};

TEST_F(RomFileTest, DetectsFromRealFiles) {
    const wchar_t Unknown[] = L"Cannot determine ROM memory map type.";
    // Sizes that end in 0x200 expect the copier flag to be set, and their header sits 0x200
    // further on. The hirom and exhirom rows share the same header and differ only in size,
    // 0x400000 against 0x600000, so the size alone must decide. In shifted.smc the size announces
    // a copier header but the header stays at the unshifted position, so no type may be found.
    const FileCase cases[] = {
        {L"lorom.smc", 0x80200, passingHeader(Lo + Shift, 0x20), true, LoRom, nullptr, nullptr,
         nullptr},
        {L"hirom ü.sfc", 0x400000, passingHeader(Hi, 0x31), false, HiRom, nullptr, nullptr,
         nullptr},
        {L"exhirom.sfc", 0x600000, passingHeader(Hi, 0x31), false, ExHiRom, nullptr, nullptr,
         nullptr},
        {L"sa1.sfc", 0x200000, passingHeader(Lo, 0x23), false, HiRom, L"SA-1 ROM Detected!",
         Sa1Text, IDI_INFORMATION},
        {L"sdd1.smc", 0x400200, passingHeader(Lo + Shift, 0x32), true, HiRom,
         L"S-DD1 ROM Detected!", Sdd1Text, IDI_INFORMATION},
        // No header: the flag follows the size, the type stays as it was.
        {L"empty.smc", 0, passingHeader(Lo, 0x20), false, ZsnesVram, L"Unknown ROM format...",
         Unknown, IDI_EXCLAMATION},
        {L"shifted.smc", 0x80200, passingHeader(Lo, 0x20), true, ZsnesVram,
         L"Unknown ROM format...", Unknown, IDI_EXCLAMATION},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(toUtf8(c.name));
        std::wstring path = folder + L"\\" + c.name;
        writeFile(path, makeImage(c.size, c.header));
        setRomPath(path);
        // No successful row expects ZsnesVram, so a detected type has to be written, while the two
        // failing rows prove that it was left alone.
        converterState.romType = ZsnesVram;
        // Starts as the opposite of the expected flag, so the check below passes only if the
        // detection really set it.
        converterState.includeCopierHeader = !c.copierHeader;

        std::vector<SeenBox> boxes = detect();
        EXPECT_EQ(converterState.romType, c.type);
        EXPECT_EQ(converterState.includeCopierHeader, c.copierHeader);
        if (!c.caption) {
            EXPECT_TRUE(boxes.empty());
        } else {
            // Must be an ASSERT, since the lines below index boxes[0]. A failure ends the whole
            // test, including the remaining rows.
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].caption, c.caption);
            EXPECT_EQ(boxes[0].text, c.text);
            // System icons are shared, so loading the same one again gives the same handle and the
            // handles can be compared.
            EXPECT_EQ(boxes[0].icon, LoadIconA(nullptr, c.icon));
            EXPECT_EQ(boxes[0].owner, owner);
            EXPECT_EQ(boxes[0].visibleButtons, 1);
            EXPECT_TRUE(boxes[0].hasOk);
        }
        DeleteFileW(path.c_str());
    }
}

// Files that cannot be read as images: one "Could not access ROM!" box, nothing changed.
TEST_F(RomFileTest, UnreadableFilesChangeNothing) {
    std::wstring deleted = folder + L"\\deleted.smc";
    writeFile(deleted, makeImage(0x80000, passingHeader(Lo, 0x20)));
    std::wstring locked = folder + L"\\locked.smc";
    writeFile(locked, makeImage(0x80000, passingHeader(Lo, 0x20)));
    // A share mode of 0 makes other attempts to open the file fail for as long as this handle is
    // open, so it stays open until the loop is done.
    HANDLE exclusive = CreateFileW(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(exclusive, INVALID_HANDLE_VALUE);
    DeleteFileW(deleted.c_str()); // chosen, then deleted before the detection

    // A missing file, a folder, a locked file and an empty path must all end in the same box.
    const std::wstring paths[] = {deleted, folder, locked, L""};
    for (const std::wstring& path : paths) {
        SCOPED_TRACE(toUtf8(path));
        setRomPath(path);
        // The type and the flag get known values before each path, so a detection that resets
        // either of them shows up below.
        converterState.romType = ExLoRom;
        converterState.includeCopierHeader = true;
        std::vector<SeenBox> boxes = detect();
        EXPECT_EQ(converterState.romType, ExLoRom);
        EXPECT_TRUE(converterState.includeCopierHeader);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, L"Cannot open ROM!");
        EXPECT_EQ(boxes[0].text, L"Could not access ROM!");
        EXPECT_EQ(boxes[0].icon, LoadIconA(nullptr, IDI_EXCLAMATION));
        EXPECT_EQ(boxes[0].owner, owner);
    }
    // The handle has to go first, because its share mode also blocks deletion.
    CloseHandle(exclusive);
    DeleteFileW(locked.c_str());
}

// A file another program holds open for writing can still be inspected.
TEST_F(RomFileTest, ReadsAFileHeldOpenByAnother) {
    std::wstring path = folder + L"\\shared.sfc";
    writeFile(path, makeImage(0x100000, passingHeader(Lo, 0x30)));
    // Sharing has to agree on both sides. This handle lets others read, but as it has write access
    // itself, a reader that does not share writing is refused, and the detection would then show a
    // box.
    HANDLE writer =
        CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    setRomPath(path);
    converterState.romType = LoRom;
    EXPECT_TRUE(detect().empty());
    // Header byte 0x30 must give LoRomUpper, where 0x20 in the table above gives LoRom. Starting
    // from LoRom shows that the two are told apart.
    EXPECT_EQ(converterState.romType, LoRomUpper);
    CloseHandle(writer);
    DeleteFileW(path.c_str());
}

// What the dialog showed when it opened, and what the test did with it.
struct DialogVisit {
    std::wstring fileName; // the file-name box's initial text
    std::wstring filter;   // the selected file type
    bool sawBox = false;
};

// Runs chooseRomFile; the dialog gets `typed` in its file-name box and OK, or Cancel
// when typed is null.
uint32_t choose(HWND owner, const wchar_t* typed, DialogVisit& visit) {
    std::mutex guard;
    uint32_t result;
    {
        DialogWatcher watcher([&](HWND dialog) {
            // The title tells the file dialog from other boxes. Another box is noted and closed
            // with OK, so that chooseRomFile can return and the test can report it.
            if (windowText(dialog) != L"Open") {
                std::lock_guard<std::mutex> lock(guard);
                visit.sawBox = true;
                PostMessageW(dialog, WM_COMMAND, IDOK, 0);
                return true;
            }
            HWND nameBox = GetDlgItem(dialog, OpenDialogFileNameBox);
            HWND filterBox = GetDlgItem(dialog, OpenDialogFilterBox);
            // The dialog can be found before its controls exist, so it is left unanswered until
            // both are there.
            if (!nameBox || !filterBox) {
                return false;
            }
            {
                std::lock_guard<std::mutex> lock(guard);
                visit.fileName = windowText(nameBox);
                LRESULT selected = SendMessageW(filterBox, CB_GETCURSEL, 0, 0);
                wchar_t entry[256] = {};
                // The length excludes the terminator, so at most 255 characters fit into entry.
                // Without a selection the filter stays empty.
                if (selected != CB_ERR &&
                    SendMessageW(filterBox, CB_GETLBTEXTLEN, selected, 0) < 256) {
                    SendMessageW(filterBox, CB_GETLBTEXT, selected,
                                 reinterpret_cast<LPARAM>(entry));
                }
                visit.filter = entry;
            }
            // Comes after the reads above, because answering changes the file name and closes the
            // dialog.
            return answerOpenDialog(dialog, typed);
        });
        result = chooseRomFile(owner, romPath, RomFileFilter, "smc");
        EXPECT_TRUE(watcher.unexpected().empty());
    }
    return result;
}

TEST_F(RomFileTest, ChoosesThroughTheOpenDialog) {
    std::wstring start = folder + L"\\start ü";
    CreateDirectoryW(start.c_str(), nullptr);
    std::wstring image = start + L"\\pick.smc";
    writeFile(image, makeImage(0x80000, passingHeader(Lo, 0x20)));
    // The dialog is given only the bare name "pick.smc", so the full path it returns depends on
    // this directory.
    ASSERT_TRUE(SetCurrentDirectoryW(start.c_str()));
    romPath[0] = '\0';

    // First call: opens in the current directory with no name and the image filter.
    DialogVisit first;
    uint32_t chosen = choose(owner, L"pick.smc", first);
    EXPECT_EQ(first.fileName, L"");
    EXPECT_EQ(first.filter, L"SNES ROM Image Files (*.smc,*.sfc)");
    EXPECT_FALSE(first.sawBox);
    EXPECT_EQ(toWide(romPath), image);
    std::string path = romPath;
    // rfind gives the separator's index, and adding 1 moves to the character after it. For
    // "C:\ü\pick.smc" the ü takes two bytes, so the name starts at 6 and the extension at 11,
    // which packs to 0xB0006. Offsets counted in wide characters would be one smaller each.
    uint32_t nameOffset = static_cast<uint32_t>(path.rfind('\\') + 1);
    uint32_t extensionOffset = static_cast<uint32_t>(path.rfind('.') + 1);
    EXPECT_EQ(chosen, (extensionOffset << 16) | nameOffset); // byte offsets into UTF-8

    // Second call: the last path is the initial file name; cancel gives 0, no box, and
    // leaves the path.
    DialogVisit second;
    EXPECT_EQ(choose(owner, nullptr, second), 0u);
    // romPath holds the full path by now, but the box is expected to show just the name.
    EXPECT_EQ(second.fileName, L"pick.smc");
    EXPECT_FALSE(second.sawBox);
    EXPECT_EQ(toWide(romPath), image);

    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    // Windows does not remove a directory that is a process's current one, nor one that still has
    // files in it, so the test moves out and deletes the image first.
    SetCurrentDirectoryW(temp);
    DeleteFileW(image.c_str());
    RemoveDirectoryW(start.c_str());
}

} // namespace
