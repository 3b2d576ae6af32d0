// The file, directory and registry wrappers on the real file system and registry of the test
// prefix: UTF-8 sizes in and out, the too-small cases, and raw passthrough of other data.
// The registry tests work under a key of their own that they delete afterwards.
#include "text/file_calls.h"
#include "text/registry_calls.h"
#include "text/text_convert.h"
#include "tests/support/utf8_of.h"
#include "text_test_support.h"

#include <gtest/gtest.h>
#include <cerrno>
#include <string>
#include <vector>

namespace {

// Each test repeats its checks under the four flag combinations, with a TextFlags object made at
// the top of each pass. One side of a check is usually done with a direct W call: a value or file
// is made that way and read through the wrapper, or written by the wrapper and read back, so that
// an error made in both directions cannot cancel itself out. The fixtures create the key or folder
// tree and remove it again. Counts of heap blocks and the pool's busy flags show whether a wrapper
// kept a buffer.
const uint8_t FlagModes[][2] = {{1, 1}, {1, 0}, {0, 1}, {0, 0}};
const wchar_t TestKeyPath[] = L"Software\\Quillfen\\ZorvaneTextBridgeTest";
const char TestKeyPathUtf8[] = "Software\\Quillfen\\ZorvaneTextBridgeTest";

// Names a mode in failure messages, since the loops would otherwise not tell which of the four
// passes failed.
std::string ModeName(const uint8_t mode[2]) {
    return std::string(mode[0] ? "W" : "A") + (mode[1] ? "/platform" : "/own codec");
}

class Registry : public ::testing::Test {
  protected:
    HKEY key = nullptr;
    long blocksBefore = 0;
    void SetUp() override {
        // Removes what an interrupted run may have left. The result is ignored because the key is
        // normally absent.
        RegDeleteTreeW(HKEY_CURRENT_USER, TestKeyPath);
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, TestKeyPath, 0, nullptr, 0,
                                  KEY_READ | KEY_WRITE, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        // Counted after the key is open, so that only blocks left behind by the test body show up
        // as a difference.
        blocksBefore = HeapBlocks();
    }
    void TearDown() override {
        EXPECT_POOL_FREE();
        EXPECT_EQ(HeapBlocks(), blocksBefore) << "heap blocks leaked";
        RegCloseKey(key);
        EXPECT_EQ(RegDeleteTreeW(HKEY_CURRENT_USER, TestKeyPath), ERROR_SUCCESS);
    }
    // The byte count is separate from the text so that a test can include or leave out the
    // terminator. The string's data is followed by a NUL, so a count one unit beyond its length is
    // still readable.
    void SetWide(const wchar_t* name, DWORD type, const std::wstring& data, DWORD bytes) {
        ASSERT_EQ(
            RegSetValueExW(key, name, 0, type, reinterpret_cast<const BYTE*>(data.data()), bytes),
            ERROR_SUCCESS);
    }
    // `bytes` carries the capacity in and the stored size out. The returned string spans that
    // whole size, so a stored terminator is part of it and expected values must include it too.
    std::wstring GetWide(const wchar_t* name, DWORD* bytes) {
        wchar_t data[512] = {};
        *bytes = sizeof data - 2 * sizeof(wchar_t);
        EXPECT_EQ(
            RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(data), bytes),
            ERROR_SUCCESS);
        return std::wstring(data, *bytes / sizeof(wchar_t));
    }
};

TEST_F(Registry, StringRoundTripsWithNonAsciiNameAndText) {
    // The UTF-8 form has 11 bytes and a terminator; the stored form has 7 units and a terminator,
    // which is 16 bytes. The literal is split before the e because that letter would otherwise be
    // read as another digit of the \x escape.
    const char text[] = "Gr\xC3\xB6\xC3\x9F"
                        "e \xE2\x82\xAC";
    for (const uint8_t* mode : FlagModes) {
        TextFlags flags(mode[0], mode[1]);
        ASSERT_EQ(RegSetValueExUtf8(key, "Wert \xC3\xA4", 0, REG_SZ,
                                    reinterpret_cast<const BYTE*>(text), sizeof text),
                  ERROR_SUCCESS)
            << ModeName(mode);
        DWORD stored = 0;
        EXPECT_EQ(GetWide(L"Wert \u00E4", &stored), std::wstring(L"Gr\u00F6\u00DFe \u20AC", 8));
        EXPECT_EQ(stored, 16u);

        char data[256];
        DWORD size = sizeof data;
        DWORD type = 0;
        EXPECT_EQ(RegQueryValueExUtf8(key, "Wert \xC3\xA4", nullptr, &type,
                                      reinterpret_cast<BYTE*>(data), &size),
                  ERROR_SUCCESS);
        EXPECT_EQ(type, DWORD(REG_SZ));
        EXPECT_EQ(size, sizeof text);
        EXPECT_STREQ(data, text);
        EXPECT_POOL_FREE();
    }
}

// 85 two-byte characters and 85 ASCII ones: 256 bytes of UTF-8 with the terminator, but 171
// units (342 bytes) in UTF-16 and 171 bytes in code page 1252.
TEST_F(Registry, SizeCountsUtf8BytesAndTooSmallCopiesNothing) {
    // The 342 bytes are 170 units and the terminator. UTF-8 needs 85 * 2 + 85 + 1 = 256 bytes, so
    // a size taken from the wrong form is noticed.
    SetWide(L"Long", REG_SZ, std::wstring(85, L'\u00E9') + std::wstring(85, L'x'), 342);
    const std::string expected = toUtf8(std::wstring(85, L'\u00E9') + std::wstring(85, L'x'));
    ASSERT_EQ(expected.size(), 255u);
    for (const uint8_t* mode : FlagModes) {
        TextFlags flags(mode[0], mode[1]);
        char data[300];
        memset(data, '#', sizeof data);
        // One byte too few: the text would fit but not its terminator. The call must report the
        // full 256 and leave the buffer alone, which the fill character shows.
        DWORD size = 255;
        EXPECT_EQ(RegQueryValueExUtf8(key, "Long", nullptr, nullptr, reinterpret_cast<BYTE*>(data),
                                      &size),
                  ERROR_MORE_DATA)
            << ModeName(mode);
        EXPECT_EQ(size, 256u);
        EXPECT_EQ(data[0], '#') << "a part was copied";

        size = 256;
        DWORD type = 0;
        EXPECT_EQ(
            RegQueryValueExUtf8(key, "Long", nullptr, &type, reinterpret_cast<BYTE*>(data), &size),
            ERROR_SUCCESS);
        EXPECT_EQ(size, 256u);
        EXPECT_EQ(std::string(data), expected);
        // The byte just after the reported size still holds the fill, so nothing was written
        // beyond it.
        EXPECT_EQ(data[256], '#');

        size = 0; // without a buffer only the size is asked for
        EXPECT_EQ(RegQueryValueExUtf8(key, "Long", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
        EXPECT_EQ(size, 256u);
        EXPECT_EQ(type, DWORD(REG_SZ));
    }
}

TEST_F(Registry, OtherDataPassesUnchanged) {
    for (const uint8_t* mode : FlagModes) {
        TextFlags flags(mode[0], mode[1]);
        const DWORD value = 0x12345678;
        ASSERT_EQ(RegSetValueExUtf8(key, "Options", 0, REG_DWORD,
                                    reinterpret_cast<const BYTE*>(&value), 4),
                  ERROR_SUCCESS);
        DWORD read = 0, size = 4, type = 0;
        EXPECT_EQ(RegQueryValueExUtf8(key, "Options", nullptr, &type,
                                      reinterpret_cast<BYTE*>(&read), &size),
                  ERROR_SUCCESS);
        EXPECT_EQ(read, value);
        EXPECT_EQ(type, DWORD(REG_DWORD));
        EXPECT_EQ(size, 4u);
        // For data that is not text the needed size is the stored one: a two-byte buffer is
        // refused and told 4.
        uint16_t half = 0;
        size = 2;
        EXPECT_EQ(RegQueryValueExUtf8(key, "Options", nullptr, &type,
                                      reinterpret_cast<BYTE*>(&half), &size),
                  ERROR_MORE_DATA);
        EXPECT_EQ(size, 4u);

        type = 0; // no size pointer: the type alone
        EXPECT_EQ(RegQueryValueExUtf8(key, "Options", nullptr, &type, nullptr, nullptr),
                  ERROR_SUCCESS);
        EXPECT_EQ(type, DWORD(REG_DWORD));
        size = 4;
        EXPECT_EQ(RegQueryValueExUtf8(key, "Missing", nullptr, &type,
                                      reinterpret_cast<BYTE*>(&read), &size),
                  ERROR_FILE_NOT_FOUND);
    }
}

TEST_F(Registry, ListsAndExpandableStringsAreConverted) {
    // The list has 13 units with both closing NULs, so 26 bytes. In UTF-8 the last letter of its
    // second string takes two bytes, which makes 14.
    SetWide(L"List", REG_MULTI_SZ, std::wstring(L"eins\0zwei \u00FC\0\0", 13), 26);
    // This value is stored as a single NUL, yet it reads back as two, the complete form of an
    // empty list.
    SetWide(L"Empty", REG_MULTI_SZ, std::wstring(L"\0", 1), 2);
    // Eight characters and the terminator make the 18 bytes.
    SetWide(L"Path", REG_EXPAND_SZ, L"%TEMP%\\\u00FC", 18);
    for (const uint8_t* mode : FlagModes) {
        TextFlags flags(mode[0], mode[1]);
        char data[64];
        DWORD size = sizeof data, type = 0;
        EXPECT_EQ(
            RegQueryValueExUtf8(key, "List", nullptr, &type, reinterpret_cast<BYTE*>(data), &size),
            ERROR_SUCCESS);
        EXPECT_EQ(type, DWORD(REG_MULTI_SZ));
        EXPECT_EQ(std::string(data, size), std::string("eins\0zwei \xC3\xBC\0\0", 14))
            << ModeName(mode);
        size = sizeof data;
        EXPECT_EQ(
            RegQueryValueExUtf8(key, "Empty", nullptr, &type, reinterpret_cast<BYTE*>(data), &size),
            ERROR_SUCCESS);
        EXPECT_EQ(std::string(data, size), std::string("\0\0", 2));
        size = sizeof data;
        EXPECT_EQ(
            RegQueryValueExUtf8(key, "Path", nullptr, &type, reinterpret_cast<BYTE*>(data), &size),
            ERROR_SUCCESS);
        EXPECT_EQ(type, DWORD(REG_EXPAND_SZ));
        EXPECT_STREQ(data, "%TEMP%\\\xC3\xBC"); // not expanded
    }
}

// A value stored without its terminator keeps its last character.
TEST_F(Registry, UnterminatedValuesReadWhole) {
    // Six bytes cover the three letters alone. The reader has to add the terminator, so the size
    // comes back as 4 and not 3.
    SetWide(L"Open", REG_SZ, L"abc", 6);
    // Here both the end of the last string and the end of the list are missing; four stored units
    // come back as six bytes.
    SetWide(L"OpenList", REG_MULTI_SZ, std::wstring(L"a\0bc", 4), 8);
    for (const uint8_t* mode : FlagModes) {
        TextFlags flags(mode[0], mode[1]);
        char data[16];
        DWORD size = sizeof data;
        EXPECT_EQ(RegQueryValueExUtf8(key, "Open", nullptr, nullptr, reinterpret_cast<BYTE*>(data),
                                      &size),
                  ERROR_SUCCESS);
        EXPECT_STREQ(data, "abc") << ModeName(mode);
        EXPECT_EQ(size, 4u);
        size = sizeof data;
        EXPECT_EQ(RegQueryValueExUtf8(key, "OpenList", nullptr, nullptr,
                                      reinterpret_cast<BYTE*>(data), &size),
                  ERROR_SUCCESS);
        EXPECT_EQ(std::string(data, size), std::string("a\0bc\0\0", 6));
    }
}

TEST_F(Registry, StoredTextEndsAtItsFirstNulWithOneTerminator) {
    // `size` is what the caller claims and may end inside the literal. `stored` includes the one
    // terminator the wrapper is expected to write.
    struct WriteCase {
        const char* data;
        DWORD size;
        std::wstring stored;
    };
    const WriteCase cases[] = {
        {"ab\0cd", 6, std::wstring(L"ab\0", 3)},  // bytes after a NUL are left out
        {"abcdef", 3, std::wstring(L"abc\0", 4)}, // no terminator within the size
        {nullptr, 0, std::wstring(L"\0", 1)},
    };
    for (const uint8_t* mode : FlagModes) {
        TextFlags flags(mode[0], mode[1]);
        for (const WriteCase& c : cases) {
            ASSERT_EQ(RegSetValueExUtf8(key, "Cut", 0, REG_SZ,
                                        reinterpret_cast<const BYTE*>(c.data), c.size),
                      ERROR_SUCCESS);
            DWORD stored = 0;
            EXPECT_EQ(GetWide(L"Cut", &stored), c.stored) << ModeName(mode);
        }
    }
}

// Creating and then opening the same path shows that both calls arrive at one key. Deleting it by
// its wide name confirms how the name was stored, and lets the next mode report a new key again.
TEST_F(Registry, CreateKeyWithNonAsciiSubkey) {
    for (const uint8_t* mode : FlagModes) {
        TextFlags flags(mode[0], mode[1]);
        std::string path = std::string(TestKeyPathUtf8) + "\\Unter\xC3\xA9";
        HKEY sub = nullptr;
        DWORD disposition = 0;
        ASSERT_EQ(RegCreateKeyExUtf8(HKEY_CURRENT_USER, path.c_str(), 0, "", 0,
                                     KEY_READ | KEY_WRITE, nullptr, &sub, &disposition),
                  ERROR_SUCCESS);
        EXPECT_EQ(disposition, DWORD(REG_CREATED_NEW_KEY)) << ModeName(mode);
        RegCloseKey(sub);
        ASSERT_EQ(RegCreateKeyExUtf8(HKEY_CURRENT_USER, path.c_str(), 0, "", 0,
                                     KEY_READ | KEY_WRITE, nullptr, &sub, &disposition),
                  ERROR_SUCCESS);
        EXPECT_EQ(disposition, DWORD(REG_OPENED_EXISTING_KEY));
        RegCloseKey(sub);
        EXPECT_EQ(RegDeleteKeyW(key, L"Unter\u00E9"), ERROR_SUCCESS);
    }
}

// A directory and file tree of its own under the temp folder, made with the W calls.
class FilesAndDirectories : public ::testing::Test {
  protected:
    std::wstring base;
    // Paths in order of creation, so a folder stands before what it contains.
    std::vector<std::wstring> made;
    wchar_t original[MAX_PATH] = {};

    void SetUp() override {
        GetCurrentDirectoryW(MAX_PATH, original);
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        // The process id keeps test programs running at the same time out of each other's folders.
        base = std::wstring(temp) + L"zt-files-" + std::to_wstring(GetCurrentProcessId());
        MakeDirectory(base);
    }
    void TearDown() override {
        EXPECT_POOL_FREE();
        // Leaves the test tree first, because Windows does not remove a folder that is a process's
        // current directory.
        SetCurrentDirectoryW(original);
        // Goes backwards because a folder must be empty before it can be removed. The list does
        // not say whether an entry is a file or a folder, so both calls are tried and the
        // unsuitable one simply fails.
        for (auto it = made.rbegin(); it != made.rend(); ++it) {
            DeleteFileW(it->c_str());
            RemoveDirectoryW(it->c_str());
        }
    }
    void MakeDirectory(const std::wstring& path) {
        ASSERT_TRUE(CreateDirectoryW(path.c_str(), nullptr));
        // Reached only when the folder was created, since a failed ASSERT returns; a folder that
        // already existed is therefore not removed later.
        made.push_back(path);
    }
    void MakeFile(const std::wstring& path, const char* content) {
        HANDLE file =
            CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        WriteFile(file, content, DWORD(strlen(content)), &written, nullptr);
        CloseHandle(file);
        made.push_back(path);
    }
    // Nested folders of U+00E9 (two bytes in UTF-8, one unit in UTF-16) until the path's
    // UTF-8 form has `bytes` bytes without its terminator.
    std::wstring DeepDirectory(size_t bytes) {
        // `bytes` has to exceed the length of `base` by at least two, for a separator and one
        // character of name. If it is not greater at all, the base folder itself is returned.
        std::wstring path = base;
        size_t have = toUtf8(path).size();
        while (have < bytes) {
            size_t chunk = std::min<size_t>(bytes - have, 101);
            // One byte left over would hold a separator without a name. With 102 bytes to go, a
            // chunk of 101 leaves 1, so 99 is taken and 3 remain: a separator and one two-byte
            // letter.
            if (bytes - have - chunk == 1) {
                chunk -= 2;
            }
            size_t nameBytes = chunk - 1;
            // An odd number of bytes cannot be filled with two-byte letters alone, so one ASCII
            // letter makes up the difference: 49 bytes are one a and 24 others.
            std::wstring name = nameBytes % 2 ? L"a" : L"";
            name += std::wstring(nameBytes / 2, L'\u00E9');
            path += L"\\" + name;
            MakeDirectory(path);
            have += chunk;
        }
        return path;
    }
};

TEST_F(FilesAndDirectories, CurrentDirectoryNeeding300Bytes) {
    std::wstring deep = DeepDirectory(299);
    ASSERT_EQ(toUtf8(deep).size(), 299u);
    // The same path stays below MAX_PATH in UTF-16, so the W call can enter it although its UTF-8
    // form is longer than that.
    ASSERT_LT(deep.size(), size_t(MAX_PATH));
    ASSERT_TRUE(SetCurrentDirectoryW(deep.c_str()));
    for (const uint8_t* mode : FlagModes) {
        TextFlags flags(mode[0], mode[1]);
        std::vector<char> buffer(8192, '#');
        long blocks = HeapBlocks();
        // The result has two meanings: when the buffer is too small it is the size needed with the
        // terminator, 300; on success it is the length without it, 299. A failed call writes one
        // NUL and nothing after it.
        EXPECT_EQ(GetCurrentDirectoryUtf8(256, buffer.data()), 300u) << ModeName(mode);
        EXPECT_EQ(buffer[0], 0);
        EXPECT_EQ(buffer[1], '#');
        EXPECT_EQ(GetCurrentDirectoryUtf8(299, buffer.data()), 300u);
        EXPECT_EQ(GetCurrentDirectoryUtf8(300, buffer.data()), 299u);
        EXPECT_EQ(GetCurrentDirectoryUtf8(8192, buffer.data()), 299u);
        EXPECT_EQ(HeapBlocks(), blocks) << "heap blocks leaked";
        EXPECT_EQ(std::string(buffer.data()), toUtf8(deep));
        EXPECT_POOL_FREE();

        // With every scratch buffer marked as taken, the wrapper has to find its working space
        // elsewhere. The result must be the same, its blocks must be freed, and the four loans
        // must remain.
        WideScratchBusy = AnsiScratchBusy = Utf8ScratchBusy = AnsiWideScratchBusy = 1;
        EXPECT_EQ(GetCurrentDirectoryUtf8(8192, buffer.data()), 299u);
        EXPECT_EQ(HeapBlocks(), blocks) << "heap blocks leaked";
        EXPECT_EQ(std::string(buffer.data()), toUtf8(deep));
        EXPECT_EQ(BusyFlags(), 0x01010101u);
        // Cleared by hand so that the next pass and the check in TearDown find the pool free.
        WideScratchBusy = AnsiScratchBusy = Utf8ScratchBusy = AnsiWideScratchBusy = 0;
    }
    EXPECT_EQ(GetCurrentDirectoryUtf8(8192, nullptr), 0u);
}

TEST_F(FilesAndDirectories, OpenAndStatFileByNonAsciiNameAndWhileHeldOpen) {
    std::wstring path = base + L"\\r\u00F6m \u20AC.smc";
    MakeFile(path, "SNES");
    std::string utf8 = toUtf8(path);
    // The holder has write access, so a later open succeeds only if it shares writing as well; a
    // wrapper that denied it would get a sharing violation.
    HANDLE holder =
        CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    for (const uint8_t* mode : FlagModes) {
        TextFlags flags(mode[0], mode[1]);
        // Built before the block count is taken, so that this string's own memory is not mistaken
        // for a leak.
        std::string missing = utf8 + ".missing";
        long blocks = HeapBlocks();
        FILE* stream = OpenFileUtf8(utf8.c_str(), "rb");
        ASSERT_NE(stream, nullptr) << ModeName(mode);
        char content[8] = {};
        // Asks for 8 bytes and gets the 4 in the file; the zeroed rest of the buffer ends the text
        // for the comparison.
        EXPECT_EQ(fread(content, 1, sizeof content, stream), 4u);
        EXPECT_STREQ(content, "SNES");
        fclose(stream);
        EXPECT_EQ(OpenFileUtf8(missing.c_str(), "rb"), nullptr);
        EXPECT_EQ(OpenFileUtf8(nullptr, "rb"), nullptr);
        EXPECT_EQ(OpenFileUtf8(utf8.c_str(), nullptr), nullptr);
        struct _stat64 status = {};
        EXPECT_EQ(StatFileUtf8(utf8.c_str(), &status), 0) << ModeName(mode);
        EXPECT_EQ(status.st_size, 4);
        EXPECT_EQ(status.st_mode & _S_IFMT, _S_IFREG);
        // Cleared so that ENOENT can only come from the call that follows and not from the failed
        // opens above.
        errno = 0;
        EXPECT_EQ(StatFileUtf8(missing.c_str(), &status), -1);
        EXPECT_EQ(errno, ENOENT);
        EXPECT_EQ(HeapBlocks(), blocks) << "heap blocks leaked";
        EXPECT_POOL_FREE();
    }
    // The holder does not share deletion, so it must be closed before TearDown can remove the file
    // and its folder.
    CloseHandle(holder);
}

} // namespace
