// GetOpenFileNameUtf8 driving the real open-file dialog: a second thread finds the dialog by
// its title, types a path into the file-name box and confirms (or cancels); the results come
// back as UTF-8 with byte offsets, and a path too long for the caller's buffer ends in the
// "Path/file name is too long!" box, which the thread reads and closes.
#include "text/dialog_library.h"
#include "text/open_dialog.h"
#include "text_test_support.h"

#include <gtest/gtest.h>
#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/dialog_watcher.h"

namespace {

const wchar_t DialogTitle[] = L"Choose ROM \u00E9";
const char DialogTitleUtf8[] = "Choose ROM \xC3\xA9";
const wchar_t ErrorCaption[] = L"Common Control Error!";

// What the watcher's thread does with the dialog, once its file-name box is there, and with
// the error box that may follow it.
struct Driver {
    std::wstring typed; // empty: cancel
    bool expectMessage = false;
    std::atomic<bool> foundDialog{false};
    std::wstring messageCaption;
    std::wstring messageText;
    std::unique_ptr<DialogWatcher> watcher;

    bool answer(HWND window) {
        const std::wstring title = windowText(window);
        if (title == DialogTitle) {
            if (!GetDlgItem(window, OpenDialogFileNameBox)) {
                return false;
            }
            foundDialog = true;
            return answerOpenDialog(window, typed.empty() ? nullptr : typed.c_str());
        }
        if (expectMessage && title == ErrorCaption) {
            const SeenBox box = readBox(window);
            if (box.text.empty()) {
                return false;
            }
            messageCaption = box.caption;
            messageText = box.text;
            PostMessageW(window, WM_COMMAND, IDOK, 0);
            return true;
        }
        return false;
    }
    void start() {
        watcher.reset(new DialogWatcher([this](HWND window) { return answer(window); }));
    }
    void finish() { watcher.reset(); }
};

class OpenDialog : public ::testing::Test {
  protected:
    static std::vector<std::wstring> made;
    static void Make(const std::wstring& path, bool file) {
        if (file) {
            HANDLE handle =
                CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
            CloseHandle(handle);
        } else {
            CreateDirectoryW(path.c_str(), nullptr);
        }
        made.push_back(path);
    }
    static void SetUpTestSuite() {
        Make(L"C:\\zt", false);
        Make(L"C:\\zt\\roms", false);
        Make(L"C:\\zt\\roms\\game.smc", true);
        Make(L"C:\\zt\\roms\\other.sfc", true);
        Make(L"C:\\zt\\roms.old", false);
        Make(L"C:\\zt\\roms.old\\game", true);
        Make(L"C:\\zt\\\u00FC", false);
        Make(L"C:\\zt\\\u00FC\\a.smc", true);
    }
    static void TearDownTestSuite() {
        for (auto it = made.rbegin(); it != made.rend(); ++it) {
            DeleteFileW(it->c_str());
            RemoveDirectoryW(it->c_str());
        }
    }

    char file[512] = {};
    char fileTitle[64] = {};
    char customFilter[64] = "Mine\0*.bin";
    OPENFILENAMEA record = {};

    void SetUp() override {
        record.lStructSize = sizeof record;
        record.lpstrFilter = "ROM images (*.smc, *.sfc)\0*.smc;*.sfc\0All files\0*.*\0";
        record.lpstrCustomFilter = customFilter;
        record.nMaxCustFilter = sizeof customFilter;
        record.nFilterIndex = 2;
        record.lpstrFile = file;
        record.nMaxFile = sizeof file;
        record.lpstrFileTitle = fileTitle;
        record.nMaxFileTitle = sizeof fileTitle;
        record.lpstrTitle = DialogTitleUtf8;
        record.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
    }
    void TearDown() override { EXPECT_POOL_FREE(); }

    BOOL Run(Driver& driver) {
        driver.start();
        BOOL result = GetOpenFileNameUtf8(&record);
        driver.finish();
        EXPECT_TRUE(driver.foundDialog) << "the dialog never appeared";
        return result;
    }
};

std::vector<std::wstring> OpenDialog::made;

struct ChosenPath {
    const wchar_t* typed;
    const char* path;
    WORD offset;
    WORD extension;
    const char* title;
};

TEST_F(OpenDialog, ChosenPathComesBackWithByteOffsets) {
    const ChosenPath cases[] = {
        {L"C:\\zt\\roms\\game.smc", "C:\\zt\\roms\\game.smc", 11, 16, "game.smc"},
        {L"C:\\zt\\roms.old\\game", "C:\\zt\\roms.old\\game", 15, 19, "game"},
        {L"C:\\zt\\\u00FC\\a.smc", "C:\\zt\\\xC3\xBC\\a.smc", 9, 11, "a.smc"},
    };
    for (uint8_t wide : {1, 0}) {
        TextFlags flags(wide, 1);
        for (const ChosenPath& c : cases) {
            Driver driver;
            driver.typed = c.typed;
            strcpy(file, "");
            ASSERT_TRUE(Run(driver)) << c.path << (wide ? " (W)" : " (A)");
            EXPECT_STREQ(file, c.path);
            EXPECT_EQ(record.nFileOffset, c.offset) << c.path;
            EXPECT_EQ(record.nFileExtension, c.extension) << c.path;
            EXPECT_STREQ(fileTitle, c.title);
            // Wine writes its own pattern into the pair's buffer at an odd place; what
            // counts here is that the pair came back terminated within the buffer.
            EXPECT_NE(memchr(customFilter, 0, sizeof customFilter), nullptr);
            EXPECT_EQ(record.nFilterIndex, 2u) << "only the texts and offsets come back";
            EXPECT_EQ(record.Flags, DWORD(OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY));
        }
    }
}

TEST_F(OpenDialog, CancelLeavesTheCallersBuffer) {
    strcpy(file, "C:\\zt\\roms\\game.smc");
    record.nFileOffset = 1234;
    Driver driver;
    EXPECT_FALSE(Run(driver));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_STREQ(file, "C:\\zt\\roms\\game.smc");
    EXPECT_EQ(record.nFileOffset, 1234);
}

// 13 units fit the dialog's 14, but the UTF-8 form needs 15 bytes: the path is cut with its
// terminator, the box is shown, and the call fails.
TEST_F(OpenDialog, PathTooLongForTheCallersBuffer) {
    for (uint8_t wide : {1, 0}) {
        TextFlags flags(wide, 1);
        memset(file, '#', sizeof file);
        file[0] = 0;
        record.nMaxFile = 14;
        Driver driver;
        driver.typed = L"C:\\zt\\\u00FC\\a.smc";
        driver.expectMessage = true;
        EXPECT_FALSE(Run(driver));
        EXPECT_EQ(driver.messageText, L"Path/file name is too long!");
        EXPECT_STREQ(file, "C:\\zt\\\xC3\xBC\\a.sm");
        EXPECT_EQ(file[14], '#') << "wrote past the caller's buffer";
    }
}

TEST_F(OpenDialog, MultipleSelectionComesBackAsAList) {
    record.Flags |= OFN_ALLOWMULTISELECT;
    record.lpstrInitialDir = "C:\\zt\\roms";
    Driver driver;
    driver.typed = L"\"game.smc\" \"other.sfc\"";
    ASSERT_TRUE(Run(driver));
    EXPECT_EQ(std::string(file, 31), std::string("C:\\zt\\roms\0game.smc\0other.sfc\0\0", 31));
    EXPECT_EQ(record.nFileOffset, 6) << "offsets are taken from the first string";
}

TEST_F(OpenDialog, NoRecordMakesNoDialog) {
    EXPECT_FALSE(GetOpenFileNameUtf8(nullptr));
}

// comdlg32 is loaded on first use; where it cannot be, the dialog fails as one that could not
// initialize, and the record is left as it was.
TEST_F(OpenDialog, WithoutTheLibraryTheDialogFailsAsUninitialized) {
    ASSERT_TRUE(resolveDialogLibrary());
    const DialogLibraryTable loaded = dialogLibrary;
    dialogLibrary = DialogLibraryTable{};
    dialogLibrary.lookedUp = true; // as after a failed load
    strcpy(file, "game.smc");
    EXPECT_FALSE(GetOpenFileNameUtf8(&record));
    EXPECT_EQ(DialogExtendedError(), static_cast<DWORD>(CDERR_INITIALIZATION));
    EXPECT_STREQ(file, "game.smc");
    dialogLibrary = loaded;
}

} // namespace
