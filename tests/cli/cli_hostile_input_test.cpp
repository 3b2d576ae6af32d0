// zorvane-cli under hostile input (native tree): binary and endless-line standard input,
// invalid UTF-8 and NUL bytes, output that cannot be written, closed streams, files that are
// no image (directories, devices, FIFOs, empty, unreadable, sparse beyond 4 GiB, deleted
// while open) and names that are non-ASCII or very long. The program must end with the
// status and message its rules give, and every --json line must be valid JSON.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/cli_runner.h"
#include "tests/support/scratch_folder.h"
#include "tests/rom/rom_test_images.h"

namespace {

// A strict check of one JSON text (RFC 8259), its strings included: UTF-8 without overlong
// forms, surrogates or values past U+10FFFF, and no raw control character.
class JsonCheck {
  public:
    // Keeps pointers into the text, not a copy, so the string must outlive the check. A temporary
    // built from a literal in the same expression lives just long enough.
    explicit JsonCheck(const std::string& text)
        : p_(text.data()), end_(text.data() + text.size()) {}

    // Walks the text by recursive descent, each method moving p_ past what it has accepted. The
    // position is not put back, so an object gives its verdict once. The comparison with end_
    // turns down leftovers: in `{} x` the object is accepted, the blank skipped and the x still
    // unread.
    bool valid() {
        blanks();
        if (!value())
            return false;
        blanks();
        return p_ == end_;
    }

  private:
    // Picks the one form a value can have from its first character. Whatever is none of the listed
    // ones goes to number(), which fails unless it finds a digit after an optional minus, so stray
    // characters such as `]` are refused there.
    bool value() {
        // The end of the text is tested before p_ is read, so an empty text fails here. The depth
        // limit bounds the recursion through members(): 64 nested values pass and the 65th fails.
        if (p_ == end_ || ++depth_ > MaxDepth)
            return false;
        bool ok;
        switch (*p_) {
        case '{': ok = members('}', true); break;
        case '[': ok = members(']', false); break;
        case '"': ok = string(); break;
        case 't': ok = word("true"); break;
        case 'f': ok = word("false"); break;
        case 'n': ok = word("null"); break;
        default: ok = number();
        }
        // Gives the level back, so depth_ measures nesting and not the number of values: `[1,2,3]`
        // peaks at 2 however long the list grows.
        depth_--;
        return ok;
    }

    // Reads an object or an array from its opening bracket to `close`; with `object` set, each
    // element must be a string key and a colon before its value. The caller has already seen the
    // opening bracket, so it is skipped unchecked.
    bool members(char close, bool object) {
        p_++;
        blanks();
        // The closing bracket is accepted without an element only here, right after the opening
        // one. After a comma the loop demands another element, which is why `[1,]` fails: value()
        // meets the `]`.
        if (p_ != end_ && *p_ == close) {
            p_++;
            return true;
        }
        for (;;) {
            if (object) {
                // string() skips its first character without looking at it, so the quote has to be
                // tested before the call.
                if (p_ == end_ || *p_ != '"' || !string())
                    return false;
                blanks();
                if (p_ == end_ || *p_++ != ':')
                    return false;
                blanks();
            }
            if (!value())
                return false;
            blanks();
            if (p_ == end_)
                return false;
            const char c = *p_++;
            if (c == close)
                return true;
            if (c != ',')
                return false;
            blanks();
        }
    }

    // Expects p_ on the opening quote and leaves it after the closing one. Running out of text
    // before that quote is a failure.
    bool string() {
        p_++;
        while (p_ != end_) {
            const unsigned char c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                p_++;
                return true;
            }
            // Control characters below 0x20 must be escaped in JSON, so a raw newline or NUL
            // fails. 0x7F is allowed raw and passes as plain ASCII further down.
            if (c < 0x20)
                return false;
            if (c == '\\') {
                if (++p_ == end_)
                    return false;
                const char e = *p_++;
                if (e == 'u') {
                    // The end is tested for each of the four hex digits, so a text cut off inside
                    // the escape fails without a read past end_.
                    for (int i = 0; i < 4; i++, p_++)
                        if (p_ == end_ || !isxdigit(static_cast<unsigned char>(*p_)))
                            return false;
                } else if (std::string("\"\\/bfnrt").find(e) == std::string::npos) {
                    return false;
                }
            } else if (c < 0x80) {
                p_++;
            } else if (!utf8Sequence()) {
                return false;
            }
        }
        return false;
    }

    // Decodes one multi-byte character and judges the resulting code point. For C3 A9 the lead
    // gives 3 and the next byte 0x29, so the code is 3 * 64 + 0x29 = 0xE9, which is above `least`
    // (0x80) and accepted.
    bool utf8Sequence() {
        const unsigned char lead = static_cast<unsigned char>(*p_);
        int more;
        uint32_t code, least;
        // Leads C0 and C1 could only start overlong forms and F5 upwards only values past
        // U+10FFFF, so they match no range, like a lone continuation byte.
        if (lead >= 0xC2 && lead <= 0xDF) {
            more = 1, code = lead & 0x1F, least = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            more = 2, code = lead & 0x0F, least = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            more = 3, code = lead & 0x07, least = 0x10000;
        } else {
            return false;
        }
        p_++;
        for (int i = 0; i < more; i++, p_++) {
            // A continuation byte has the form 10xxxxxx. A closing quote or the end of the text in
            // its place means the character was cut short.
            if (p_ == end_ || (static_cast<unsigned char>(*p_) & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (static_cast<unsigned char>(*p_) & 0x3F);
        }
        // `least` catches overlong forms that a valid lead still permits: E0 80 AF decodes to
        // 0x2F, below 0x800. ED A0 80 gives 0xD800, a surrogate, and F4 90 80 80 gives 0x110000,
        // just past the last code point.
        return code >= least && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
    }

    // Compares without looking at what follows the word. In `trueX` the X stays unread and fails
    // in the caller, which expects a comma, a closing bracket or the end.
    bool word(const char* text) {
        for (; *text != '\0'; text++, p_++)
            if (p_ == end_ || *p_ != *text)
                return false;
        return true;
    }

    bool number() {
        if (p_ != end_ && *p_ == '-')
            p_++;
        if (p_ == end_ || !isdigit(static_cast<unsigned char>(*p_)))
            return false;
        // A leading zero stands alone. In `01` the number ends after the 0 and valid() finds the 1
        // left over.
        if (*p_ == '0')
            p_++;
        else
            digits();
        if (p_ != end_ && *p_ == '.') {
            p_++;
            // A point or an exponent needs at least one digit after it, so `1.` and `1e+` fail.
            if (!digits())
                return false;
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            p_++;
            if (p_ != end_ && (*p_ == '+' || *p_ == '-'))
                p_++;
            if (!digits())
                return false;
        }
        return true;
    }

    // Skips a run of digits and tells whether there was one; an empty run is a failure only where
    // the caller checks the result.
    bool digits() {
        const char* start = p_;
        while (p_ != end_ && isdigit(static_cast<unsigned char>(*p_)))
            p_++;
        return p_ != start;
    }

    void blanks() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\n' || *p_ == '\r'))
            p_++;
    }

    // Far above the nesting of the records checked here; it keeps a runaway text from exhausting
    // the stack.
    static constexpr int MaxDepth = 64;
    const char* p_;
    const char* end_;
    int depth_ = 0;
};

// Every line of the output valid JSON, and each line ended; returns the line count.
size_t expectJsonLines(const std::string& out, const std::string& shown) {
    // Empty output gives 0 without a failure, so callers that expect records must compare the
    // count. A blank line does count, and fails as JSON because it holds no value.
    size_t lines = 0;
    for (size_t start = 0; start < out.size(); lines++) {
        const size_t end = out.find('\n', start);
        if (end == std::string::npos) {
            ADD_FAILURE() << shown << ": an unended line: " << out.substr(start, 200);
            return lines;
        }
        const std::string line = out.substr(start, end - start);
        EXPECT_TRUE(JsonCheck(line).valid()) << shown << ": " << line.substr(0, 400);
        start = end + 1;
    }
    return lines;
}

// The other tests rely on this checker, and a lenient one would let malformed --json output pass
// unnoticed. The refused texts therefore cover leftovers, missing parts, raw control bytes, bad
// escapes and each kind of invalid UTF-8.
TEST(JsonCheck, TellsValidFromInvalid) {
    for (const char* good :
         {"{}", "{\"a\":[1,-0.5e+3,true,null,\"\\u00e9\\n\"]}", "\"\xc3\xa9\""}) {
        EXPECT_TRUE(JsonCheck(good).valid()) << good;
    }
    for (const char* bad : {"", "{", "{\"a\":}", "[1,]", "\"\x01\"", "\"\xff\"", "\"\xc0\xaf\"",
                            "\"\xed\xa0\x80\"", "\"\xf4\x90\x80\x80\"", "\"\\x\"", "01", "{} x"}) {
        EXPECT_FALSE(JsonCheck(bad).valid()) << bad;
    }
}

// Puts a space after every argument, the last one too, so callers can append a redirection or a
// status directly.
std::string joined(const std::vector<std::string>& args) {
    std::string shown;
    for (const std::string& a : args)
        shown += a + " ";
    return shown;
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// 0x7FC0 + 0x15, an offset into an image without a copier header.
constexpr uint32_t LoRomHeaderPlace = 0x7FD5; // the map-mode byte of the header at 7FC0
constexpr uint8_t LoRomMapMode = 0x20;
// 32 KiB, just large enough to hold the header at 7FC0.
constexpr uint32_t SmallImageSize = 0x8000;
constexpr uint32_t CopierHeaderBytes = 0x200;
constexpr uint64_t FourGiB = 1ull << 32;

// A temporary folder with a LoROM image, an IPS patch and whatever a test adds.
class CliHostileInput : public ScratchFolder {
  protected:
    void SetUp() override {
        ScratchFolder::SetUp();
        // A fatal assertion in the base class only returns from its own SetUp, so without this
        // test the files would be written into a folder that may not exist.
        if (HasFatalFailure())
            return;
        image = write("good.sfc",
                      makeImage(SmallImageSize, passingHeader(LoRomHeaderPlace, LoRomMapMode)));
        // The length 10 is given because the record holds NUL bytes, at which a plain literal
        // would end. After the 5 bytes of PATCH come a 3-byte offset, 00 00 10 = 16, and a 2-byte
        // length, 00 04 = 4; then follow the 4 data bytes and the EOF mark. The patch thus writes
        // bytes 16 to 19.
        const std::string ips = std::string("PATCH\x00\x00\x10\x00\x04", 10) + "abcdEOF";
        patch = write("fix.ips", std::vector<uint8_t>(ips.begin(), ips.end()));
    }

    // Full paths inside the scratch folder, ready to be passed as arguments.
    std::string image, patch;
};

// Deterministic bytes of every value, NUL, CR and invalid UTF-8 included; no '$' and no
// '0', so that the filter finds no address token in them.
std::string binaryBytes(size_t size) {
    std::string bytes(size, '\0');
    // A fixed start value makes the bytes the same in every run, so a failure can be repeated.
    uint32_t state = 0x2545F491;
    for (char& byte : bytes) {
        state = state * 1664525u + 1013904223u;
        // Takes the top byte of the state, because the low bits of a generator modulo 2^32 repeat
        // after very short periods.
        unsigned char value = static_cast<unsigned char>(state >> 24);
        // Moves `$` to `%` and `0` to `1`. This is what lets the filter case demand output
        // identical to its input: a token formed by chance would be rewritten.
        if (value == '$' || value == '0')
            value++;
        byte = static_cast<char>(value);
    }
    return bytes;
}

TEST_F(CliHostileInput, BinaryStandardInput) {
    constexpr size_t BinarySize = 256 * 1024;
    const std::string bytes = binaryBytes(BinarySize);
    const struct {
        std::vector<std::string> args;
        bool json;
        bool copied; // the output is the input, byte for byte
    } cases[] = {
        {{"snes2pc", "-"}, false, false},
        {{"pc2snes", "--json", "-"}, true, false},
        {{"snes2pc", "--as-typed", "--json", "-t", "hirom", "-"}, true, false},
        {{"pc2snes", "--filter=annotate"}, false, true},
        {{"detect", "--json", "-"}, true, false},
        {{"info", "--json", "-"}, true, false},
        {{"info", "-"}, false, false},
    };
    for (const auto& c : cases) {
        const RunResult r = run(c.args, bytes);
        // Which of the two statuses comes out depends on whether the input was accepted; here it
        // only matters that the program ended by itself with one of its own codes.
        EXPECT_TRUE(r.status == 0 || r.status == 1) << joined(c.args) << r.status << r.err;
        if (c.json) {
            EXPECT_GT(expectJsonLines(r.out, joined(c.args)), 0u);
        }
        if (c.copied) {
            // Compared as a plain truth value, so a mismatch prints the arguments and not two
            // copies of 256 KiB of binary data.
            EXPECT_TRUE(r.out == bytes) << joined(c.args);
        }
    }
    // The plain conversion rejects what is not an address, one line each, and converts the
    // rest: every output line is a result.
    const RunResult plain = run({"snes2pc", "-"}, bytes);
    EXPECT_EQ(plain.status, 1);
    // Steps from newline to newline; `end` is set in the condition, so the loop stops when no
    // further newline is found.
    for (size_t start = 0, end; (end = plain.out.find('\n', start)) != std::string::npos;
         start = end + 1)
        EXPECT_TRUE(contains(plain.out.substr(start, end - start), " -> "));
    EXPECT_EQ(plain.err.rfind("zorvane-cli: line ", 0), 0u);
}

// A line of hundreds of MB from a generator process, never held anywhere: the program reads
// past it in constant memory and goes on with the next line.
TEST_F(CliHostileInput, ALineOfHundredsOfMegabytes) {
    // Must be a multiple of ChunkSize: the generator sends whole chunks, here 256 of them, and the
    // expected lengths below count on exactly this many bytes.
    constexpr size_t LineSize = 256u << 20;
    constexpr size_t ShownStart = 4096; // a rejected line is shown by its start
    constexpr size_t ChunkSize = 1u << 20;
    // ru_maxrss is in KiB on Linux, so this is 64 MiB, a quarter of the line. A program that held
    // the whole line would go past it.
    constexpr long MemoryBoundKiB = 64 * 1024; // far below the line's size
    // Short valid lines on both sides of the long one show that the program works before it and
    // finds its place again after it.
    const std::string head = "808000\n", tail = "\n$C0:0000\n";
    const std::string first = "SNES LoROM $80:8000 -> PC File Address $00:0200";
    // Bank $C0 without its top bit is $40, and $40 * $8000 = $200000; the $200 bytes of the copier
    // header bring it to $20:0200. The first line gives $00:0200 in the same way, from bank 0.
    const std::string last = "SNES LoROM $C0:0000 -> PC File Address $20:0200";
    // As the window's field reads the long line: its first 18 bytes.
    std::string asTyped = run({"snes2pc", "--as-typed", std::string(18, 'f')}).out;
    // pop_back on an empty string is undefined, so a run without output has to end the test here.
    // The newline is dropped because the line starts collected below hold none.
    ASSERT_FALSE(asTyped.empty());
    asTyped.pop_back();
    const std::string jsonStart = "{\"input\":\"qqqq";
    const struct {
        std::vector<std::string> args;
        char filler;
        int status;
        // Also fixes how many lines must come out. The plain conversion prints nothing for the
        // rejected line and so lists two; with --json the rejected line has a record of its own,
        // which makes three.
        std::vector<std::string> lines; // "" stands for the long line
        // Length of the long line in the output, used where `lines` marks one. With --json the
        // whole input is repeated inside the record: 268435456 bytes plus 37 for the empty record
        // around them.
        size_t longLength;
        std::string err;
    } cases[] = {
        {{"snes2pc", "-"},
         'A',
         1,
         {first, last},
         0,
         "zorvane-cli: line 2: not an address: '" + std::string(ShownStart, 'A') + "...'\n"},
        {{"snes2pc", "--json", "-"},
         'q',
         1,
         {"", "", ""},
         LineSize + std::string("{\"input\":\"\",\"error\":\"not an address\"}").size(),
         ""},
        {{"snes2pc", "--as-typed", "-"}, 'f', 0, {first, asTyped, last}, 0, ""},
        {{"snes2pc", "--filter", "-v"},
         '8',
         0,
         {"808000", "", "$20:0200"},
         LineSize,
         "zorvane-cli: 1 token replaced, 0 kept\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(joined(c.args));
        int feed[2];
        ASSERT_EQ(pipe(feed), 0);
        // A separate process has to write, because the line is far larger than a pipe holds: a
        // test that wrote it all before reading the output would block for ever.
        const pid_t generator = fork();
        if (generator == 0) {
            close(feed[0]);
            const std::string chunk(ChunkSize, c.filler);
            bool ok = ::write(feed[1], head.data(), head.size()) == ssize_t(head.size());
            for (size_t sent = 0; ok && sent < LineSize; sent += chunk.size())
                ok = ::write(feed[1], chunk.data(), chunk.size()) == ssize_t(chunk.size());
            ok = ok && ::write(feed[1], tail.data(), tail.size()) == ssize_t(tail.size());
            // _exit leaves out the exit handlers and the stdio buffers copied from the test
            // process, which would otherwise run and be flushed a second time.
            _exit(ok ? 0 : 1);
        }
        // Closed before the spawn so that the program does not inherit a write end of its own
        // input; with one open it would wait for an end of input that cannot come.
        close(feed[1]);
        Child child = spawn(c.args, feed[0], StreamPipe);
        // With the parent's read end gone, the generator's write fails if the program stops
        // reading early, and does not block.
        close(feed[0]);
        ASSERT_GT(child.pid, 0);
        // The output streams through: each line's length and its start are kept.
        std::vector<size_t> lengths;
        std::vector<std::string> starts;
        bool lineOpen = false;
        char buffer[65536];
        ssize_t n;
        // Standard output is read to its end before standard error is touched. That works because
        // the expected messages are little more than 4 KiB and fit in the pipe; a program that
        // filled the error pipe would block, and so would this loop.
        while ((n = read(child.out, buffer, sizeof buffer)) > 0) {
            for (const char* p = buffer; p < buffer + n;) {
                // An entry is opened by the first byte of a line, not by the newline before it, so
                // a final newline adds no empty line. lineOpen outlives the buffer, so a line
                // spread over many reads stays one entry.
                if (!lineOpen) {
                    lengths.push_back(0);
                    starts.emplace_back();
                    lineOpen = true;
                }
                const char* stop = static_cast<const char*>(memchr(p, '\n', buffer + n - p));
                const size_t count = (stop != nullptr ? stop : buffer + n) - p;
                lengths.back() += count;
                // Cannot wrap below zero, as a start is cut at ShownStart bytes. Once it is full,
                // room is 0 and only the length goes on growing.
                const size_t room = ShownStart - starts.back().size();
                starts.back().append(p, count < room ? count : room);
                p += count;
                if (stop != nullptr) {
                    lineOpen = false;
                    p++;
                }
            }
        }
        close(child.out);
        std::string err;
        while ((n = read(child.err, buffer, sizeof buffer)) > 0)
            err.append(buffer, static_cast<size_t>(n));
        close(child.err);
        int status = 0;
        rusage usage = {};
        // wait4 reports the usage of this one child, so the generator's memory does not enter the
        // figure.
        ASSERT_EQ(wait4(child.pid, &status, 0, &usage), child.pid);
        int generated = 0;
        waitpid(generator, &generated, 0);
        // A generator cut off in its writing exits with 1 or dies of SIGPIPE, so this shows that
        // the program took in the input instead of giving up on the long line.
        EXPECT_TRUE(WIFEXITED(generated) && WEXITSTATUS(generated) == 0);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal";
        EXPECT_EQ(WEXITSTATUS(status), c.status) << err.substr(0, 200);
        EXPECT_LT(usage.ru_maxrss, MemoryBoundKiB);
        EXPECT_EQ(err, c.err);
        EXPECT_FALSE(lineOpen) << "an unended last line";
        ASSERT_EQ(lengths.size(), c.lines.size());
        for (size_t i = 0; i < c.lines.size(); i++) {
            const bool json = c.args[1] == "--json";
            // Records 0 and 2 fit into the kept start and can be parsed whole. Record 1 is the
            // long one, of which only 4096 bytes were kept, so its length and its beginning are
            // compared instead.
            if (json && i != 1) {
                EXPECT_TRUE(JsonCheck(starts[i]).valid()) << starts[i];
            } else if (json || c.lines[i].empty()) {
                EXPECT_EQ(lengths[i], c.longLength);
                EXPECT_EQ(starts[i].rfind(json ? jsonStart : std::string(1, c.filler), 0), 0u);
            } else {
                EXPECT_EQ(starts[i], c.lines[i]);
            }
        }
    }
}

// Invalid UTF-8, control bytes and NUL, as arguments, lines and file names: every --json
// line stays valid JSON, one per address or file.
TEST_F(CliHostileInput, InvalidUtf8GivesValidJsonLines) {
    // Mostly overlong, surrogate, out-of-range and truncated forms, with a byte order mark and a
    // well-formed character beside them. The literal after the byte order mark is split because a
    // hex escape would swallow the digits of 8000.
    const std::vector<std::string> texts = {"\xff",
                                            "\xc0\xaf",
                                            "\xed\xa0\x80",
                                            "\xf4\x90\x80\x80",
                                            "e\xcc",
                                            "\x7f\x01\"\\",
                                            "80:80\xe9",
                                            "\xef\xbb\xbf"
                                            "8000",
                                            "\xc3\xa9"};
    std::string lines;
    for (const std::string& text : texts)
        lines += text + "\n";
    // Two more lines, `80 NUL 8000` and a lone NUL. They go only into standard input, since an
    // argument ends at its first NUL.
    lines += std::string("80\0"
                         "8000\n\0\n",
                         10);
    const size_t lineCount = texts.size() + 2;
    std::vector<std::string> names;
    // One name contains a newline. Unless it is escaped, its record would break into two lines and
    // fail both the JSON check and the count.
    for (const char* name : {"\xff\xfe.sfc", "q\"\\\n\x01.sfc", "\xed\xa0\x80.ips"}) {
        names.push_back(dir + "/" + name);
        write(name, {});
    }
    // Not created, so a file that cannot be opened must also get a record with its name made
    // valid.
    names.push_back(dir + "/missing \xc3.sfc");
    const struct {
        std::vector<std::string> args;
        // Null means that the texts or the file names are given as arguments; otherwise this is
        // fed to standard input.
        const std::string* input;
        int status;
        size_t records;
    } cases[] = {
        {{"snes2pc", "--json"}, nullptr, 1, texts.size()},
        {{"pc2snes", "--json", "-"}, &lines, 1, lineCount},
        {{"snes2pc", "--json", "--as-typed", "-"}, &lines, 0, lineCount}, // nothing is rejected
        {{"cheat", "--json"}, nullptr, 1, texts.size()},
        {{"detect", "--json"}, nullptr, 1, names.size()},
        {{"info", "--json"}, nullptr, 1, names.size()},
        {{"patch", "--json"}, nullptr, 1, 0}, // broken patches list nothing
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        if (c.input == nullptr) {
            // snes2pc and cheat take texts to convert, the other subcommands take files.
            const std::vector<std::string>& operands =
                c.args[0] == "snes2pc" || c.args[0] == "cheat" ? texts : names;
            args.insert(args.end(), operands.begin(), operands.end());
        }
        const RunResult r = run(args, c.input != nullptr ? *c.input : "");
        EXPECT_EQ(r.status, c.status) << joined(args) << r.err;
        EXPECT_EQ(expectJsonLines(r.out, joined(args)), c.records) << r.out;
    }
}

// A NUL inside a line is part of the line: it is rejected whole and quoted whole, and the
// filter passes it through.
TEST_F(CliHostileInput, NulBytesInALine) {
    const struct {
        std::vector<std::string> args;
        // Built with explicit lengths, as are the expected outputs, because a literal alone would
        // end at its first NUL. The std::string comparisons below then cover the bytes after it as
        // well.
        std::string input;
        int status;
        std::string out;
        std::string err;
    } cases[] = {
        {{"snes2pc", "-"},
         std::string("80\0"
                     "8000\n808000\0\n",
                     15),
         1,
         "",
         std::string("zorvane-cli: line 1: not an address: '80\0"
                     "8000'\n"
                     "zorvane-cli: line 2: not an address: '808000\0'\n",
                     94)},
        // Too long to hold: read in pieces, and still no empty line.
        {{"snes2pc", "-"},
         std::string(1, '\0') + std::string(5000, 'A') + "\n",
         1,
         "",
         std::string("zorvane-cli: line 1: not an address: '\0", 39) + std::string(4095, 'A') +
             "...'\n"},
        {{"snes2pc", "--filter"},
         std::string("a\0$808000\0b\n", 12),
         0,
         std::string("a\0$00:0200\0b\n", 13),
         ""},
    };
    for (const auto& c : cases) {
        const RunResult r = run(c.args, c.input);
        EXPECT_EQ(r.status, c.status) << joined(c.args);
        EXPECT_EQ(r.out, c.out) << joined(c.args);
        EXPECT_EQ(r.err, c.err) << joined(c.args);
    }
}

// Output to a full device or to a closed standard output: every subcommand reports that it
// could not write and ends with status 1.
TEST_F(CliHostileInput, OutputThatCannotBeWritten) {
    const struct {
        std::vector<std::string> args;
        std::string input;
        const char* message;
    } cases[] = {
        {{"snes2pc", "808000"}, "", "cannot write the results"},
        {{"pc2snes", "--json", "-"}, "200\n", "cannot write the results"},
        {{"snes2pc", "--filter"}, "lda $808000\n", "cannot write the results"},
        {{"detect", image}, "", "cannot write the results"},
        {{"detect", "--json", image}, "", "cannot write the results"},
        {{"info", image}, "", "cannot write the report"},
        {{"info", "--json", "-"}, "", "cannot write the report"},
        {{"patch", patch}, "", "cannot write the results"},
        {{"patch", "--json", patch}, "", "cannot write the results"},
        {{"cheat", "3C6D-4DDD"}, "", "cannot write the results"},
        {{"map", "-t", "sa1"}, "", "cannot write the map"},
        {{"help", "detect"}, "", "cannot write the help"},
        {{"--version"}, "", "cannot write the version"},
    };
    // Every write to this device fails with "no space left", although opening it succeeds.
    const int full = open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    for (const auto& c : cases) {
        for (const int output : {full, StreamClosed}) {
            const std::string shown = joined(c.args) + (output == full ? "> /dev/full" : ">&-");
            Child child = spawn(c.args, StreamPipe, output);
            ASSERT_GT(child.pid, 0);
            const RunResult r = collect(child, c.input);
            EXPECT_EQ(r.status, 1) << shown;
            // Only the end is compared, since a message about the input may come before the one
            // about the output.
            EXPECT_TRUE(endsWith(r.err, std::string("zorvane-cli: ") + c.message + "\n"))
                << shown << ": " << r.err;
        }
    }
    close(full);
}

// Endless input whose output fails: a full device, or a pipe its reader closes early with
// SIGPIPE ignored (as on Windows, which has none). Every reader of standard input stops at
// its first failed write with status 1 instead of reading on for ever.
TEST_F(CliHostileInput, EndlessInputStopsAtTheFirstFailedWrite) {
    constexpr size_t ReadBeforeClosing = 20;
    const struct {
        std::vector<std::string> args;
        std::string line;
    } readers[] = {
        {{"snes2pc", "--filter"}, "lda $808000 ; 0x80FFFF\n"},
        {{"pc2snes", "--filter=annotate"}, "lda $808000 ; 0x80FFFF\n"},
        {{"snes2pc", "-"}, "$808000\n"},
        {{"pc2snes", "--json", "-"}, "0x200\n"},
    };
    // An ignored signal stays ignored across fork and exec. A write to a pipe without a reader
    // then returns an error, both in the program and in the generator, where the default action
    // would kill the process.
    struct sigaction ignore = {}, saved = {};
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(sigaction(SIGPIPE, &ignore, &saved), 0); // inherited by the children
    const int full = open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    for (const auto& reader : readers) {
        const std::vector<std::string>& args = reader.args;
        const std::string& line = reader.line;
        for (const bool closedEarly : {false, true}) {
            SCOPED_TRACE(joined(args) + (closedEarly ? "| head -c 20" : "> /dev/full"));
            int feed[2];
            ASSERT_EQ(pipe(feed), 0);
            const pid_t generator = fork();
            if (generator == 0) {
                close(feed[0]);
                // Ends at the first failed write, which comes once no process holds the read end
                // any more.
                while (::write(feed[1], line.data(), line.size()) == ssize_t(line.size())) {
                }
                _exit(0); // the reader is gone
            }
            close(feed[1]);
            Child child = spawn(args, feed[0], closedEarly ? StreamPipe : full);
            // If the parent kept this end open, the generator would block on a full pipe after the
            // program had ended, and the waitpid below would hang.
            close(feed[0]);
            ASSERT_GT(child.pid, 0);
            if (closedEarly) {
                // Some output must arrive before the pipe is closed, so that the failure meets a
                // program already in the middle of its work and not its very first write.
                char start[ReadBeforeClosing];
                size_t got = 0;
                ssize_t n;
                // A read from a pipe may return fewer bytes than asked for, hence the loop; an
                // early end of output leaves `got` short and fails the check below.
                while (got < sizeof start &&
                       (n = read(child.out, start + got, sizeof start - got)) > 0)
                    got += static_cast<size_t>(n);
                EXPECT_EQ(got, sizeof start);
                close(child.out);
                // The number is no longer ours and could be given to another file, so collect must
                // not find it in the Child.
                child.out = -1;
            }
            const RunResult r = collect(child);
            waitpid(generator, nullptr, 0);
            EXPECT_EQ(r.status, 1);
            EXPECT_TRUE(endsWith(r.err, "zorvane-cli: cannot write the results\n")) << r.err;
        }
    }
    close(full);
    // The disposition belongs to the whole process, so later tests would inherit the ignored
    // signal.
    sigaction(SIGPIPE, &saved, nullptr);
}

// A closed input is not an empty one: reading it fails with EBADF, and the program must say so
// with status 1 and print no result, where an empty input would simply hold no lines.
TEST_F(CliHostileInput, ClosedStandardInput) {
    const struct {
        std::vector<std::string> args;
        const char* err;
    } cases[] = {
        {{"snes2pc", "-"}, "zorvane-cli: cannot read standard input\n"},
        {{"snes2pc", "--filter"}, "zorvane-cli: cannot read standard input\n"},
        {{"detect", "-"}, "zorvane-cli: -: Could not access ROM! (Bad file descriptor)\n"},
        {{"info", "-"}, "zorvane-cli: -: Bad file descriptor\n"},
    };
    for (const auto& c : cases) {
        const RunResult r = runWith(c.args, StreamClosed, StreamPipe);
        EXPECT_EQ(r.status, 1) << joined(c.args);
        EXPECT_EQ(r.out, "") << joined(c.args);
        EXPECT_EQ(r.err, c.err) << joined(c.args);
    }
}

// Directories, devices, FIFOs and empty files, given where an image or a patch belongs:
// refused at once with the reason, nothing read from a device or waited on.
TEST_F(CliHostileInput, FilesThatAreNoImage) {
    // Nobody ever writes to this FIFO, so a plain blocking open for reading would wait for ever;
    // the type has to be found out without such an open.
    const std::string fifo = dir + "/pipe.sfc";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string empty = write("empty.sfc", {});
    for (const std::string& path : {dir, std::string("/dev/zero"), fifo}) {
        const struct {
            std::vector<std::string> args;
            std::string err;
        } cases[] = {
            {{"detect", path}, "Could not access ROM! (not a regular file)"},
            {{"info", path}, "not a regular file"},
            {{"patch", path}, "cannot open the patch"},
            {{"patch", "--source", path, patch}, "cannot open the source"},
        };
        for (const auto& c : cases) {
            const RunResult r = run(c.args);
            EXPECT_EQ(r.status, 1) << joined(c.args);
            EXPECT_EQ(r.out, "") << joined(c.args);
            EXPECT_EQ(r.err, "zorvane-cli: " + path + ": " + c.err + "\n") << joined(c.args);
        }
    }
    // An empty file is a regular one and can be opened, so it is refused for its contents, in the
    // words of each subcommand. As the source of a patch it is even acceptable, hence the one
    // status 0.
    const struct {
        std::vector<std::string> args;
        int status;
        std::string err;
    } emptyCases[] = {
        {{"detect", empty},
         1,
         "zorvane-cli: " + empty +
             ": Cannot determine ROM memory map type. (no internal header found)\n"},
        {{"info", empty}, 1, "zorvane-cli: " + empty + ": image too small for any header place\n"},
        {{"patch", empty},
         1,
         "zorvane-cli: " + empty + ": not an IPS or BPS patch at byte 0 (0x0)\n"},
        {{"patch", "--source", empty, patch}, 0, ""},
    };
    for (const auto& c : emptyCases) {
        const RunResult r = run(c.args);
        EXPECT_EQ(r.status, c.status) << joined(c.args);
        EXPECT_EQ(r.err, c.err) << joined(c.args);
    }
    // /dev/zero as standard input: read up to the bound, then refused.
    const int zero = open("/dev/zero", O_RDONLY);
    ASSERT_GE(zero, 0);
    // Standard input may be a device or a pipe, so its type alone does not refuse it; only a limit
    // on the size ends the reading of an endless one.
    for (const char* subcommand : {"detect", "info"}) {
        const RunResult r = runWith({subcommand, "-"}, zero, StreamPipe);
        EXPECT_EQ(r.status, 1) << subcommand;
        EXPECT_NE(r.err.find("standard input holds more than 128 MiB"), std::string::npos) << r.err;
    }
    close(zero);
}

TEST_F(CliHostileInput, UnreadableFile) {
    // Root can read a file whatever its mode, so the expected refusals would not happen.
    if (geteuid() == 0)
        GTEST_SKIP() << "running as root, where file permissions do not refuse a read";
    const std::string locked = write("locked.sfc", {1, 2, 3});
    // The file can still be removed afterwards, because deleting needs write permission on the
    // folder and not on the file.
    ASSERT_EQ(chmod(locked.c_str(), 0), 0);
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"detect", locked}, "Could not access ROM! (Permission denied)"},
        {{"info", locked}, "Permission denied"},
        {{"patch", locked}, "cannot open the patch"},
        {{"patch", "--source", locked, patch}, "cannot open the source"},
    };
    for (const auto& c : cases) {
        const RunResult r = run(c.args);
        EXPECT_EQ(r.status, 1) << joined(c.args);
        EXPECT_EQ(r.err, "zorvane-cli: " + locked + ": " + c.err + "\n") << joined(c.args);
    }
}

// A sparse file past 4 GiB (no disk used): sizes stay 64-bit, so the image is neither taken
// for a small one nor refused. (info is left out: its checksum reads every byte.)
TEST_F(CliHostileInput, SparseFileOverFourGiB) {
    const std::string sparse = image + ".big";
    const std::string headered = image + ".big-header";
    std::vector<uint8_t> withHeader(CopierHeaderBytes, 0);
    const std::vector<uint8_t> small =
        makeImage(SmallImageSize, passingHeader(LoRomHeaderPlace, LoRomMapMode));
    withHeader.insert(withHeader.end(), small.begin(), small.end());
    // write takes a name relative to the folder, so the folder and the slash after it are cut off
    // again.
    write(sparse.substr(dir.size() + 1), small);
    write(headered.substr(dir.size() + 1), withHeader);
    // Extends the file with a hole that reads as zeros. The size is 4294967296 + 32768 =
    // 4295000064 bytes; cut to 32 bits it would be 32768, exactly the small LoROM image, so a
    // narrowed size shows up as a wrong type.
    ASSERT_EQ(truncate(sparse.c_str(), FourGiB + SmallImageSize), 0);
    ASSERT_EQ(truncate(headered.c_str(), FourGiB + SmallImageSize + CopierHeaderBytes), 0);
    // The patch writes 4 bytes from 16, so its range ends at 16 + 4 - 1 = 19. That lies below
    // 0x200, which is why the record is captioned as copier header and has no SNES address.
    const struct {
        std::vector<std::string> args;
        int status;
        std::string out;
    } cases[] = {
        // Past 4 MiB a LoROM header names ExLoROM, as the window's detection decides.
        {{"detect", sparse, headered}, 0, "exlorom no-header\nexlorom header\n"},
        {{"patch", sparse}, 1, ""},
        {{"patch", "--json", "--source", sparse, patch},
         0,
         "{\"patch\":\"" + patch +
             "\",\"pcStart\":16,\"pcEnd\":19,\"length\":4,\"snesStart\":null,\"snesEnd\":null,"
             "\"snesCaption\":\"copier header\",\"kind\":\"data\"}\n{\"patch\":\"" +
             patch +
             "\",\"format\":\"ips\",\"records\":1,\"ranges\":1,\"bytes\":4,\"changed\":4,"
             "\"sourceSize\":"
             "4295000064,\"targetSize\":4295000064,\"crcOk\":null}\n"},
    };
    for (const auto& c : cases) {
        const RunResult r = run(c.args);
        EXPECT_EQ(r.status, c.status) << joined(c.args) << r.err;
        EXPECT_EQ(r.out, c.out) << joined(c.args);
    }
}

// A file whose name is gone while it is open (reached through /dev/fd, or as standard
// input) reads as any other.
TEST_F(CliHostileInput, FileDeletedWhileOpen) {
    const int fd = open(image.c_str(), O_RDONLY);
    // Descriptors 0 to 2 are the standard streams, which the child gets replaced; /dev/fd with
    // such a number would name another file there.
    ASSERT_GE(fd, 3);
    // Removes only the name. The contents stay until the last descriptor is closed, so fd must
    // remain open through all cases.
    ASSERT_EQ(unlink(image.c_str()), 0);
    const std::string byDescriptor = "/dev/fd/" + std::to_string(fd);
    const struct {
        std::vector<std::string> args;
        bool fromStandardInput;
        std::string outStart;
    } cases[] = {
        {{"detect", byDescriptor}, false, "lorom no-header\n"},
        {{"detect", "-"}, true, "lorom no-header\n"},
        {{"info", "--json", byDescriptor},
         false,
         "{\"file\":\"" + byDescriptor + "\",\"size\":32768,"},
        {{"info", "--json", "-"}, true, "{\"file\":\"-\",\"size\":32768,"},
    };
    for (const auto& c : cases) {
        // The child shares the file offset with this descriptor when it gets it as standard input.
        // Without the rewind, the last case would start where `detect -` had stopped reading.
        ASSERT_EQ(lseek(fd, 0, SEEK_SET), 0);
        const RunResult r = runWith(c.args, c.fromStandardInput ? fd : StreamPipe, StreamPipe);
        EXPECT_EQ(r.status, 0) << joined(c.args) << r.err;
        EXPECT_EQ(r.out.rfind(c.outStart, 0), 0u) << joined(c.args) << r.out;
    }
    close(fd);
}

// Names in UTF-8, a name of the longest length a file system takes, and a path longer than
// the system's limit: shown whole in every message and record.
TEST_F(CliHostileInput, NonAsciiAndVeryLongNames) {
    constexpr size_t NameMax = 255; // bytes of one path component
    constexpr size_t PathMax = 4096;
    std::string stem;
    // Adds whole 3-byte characters and leaves 4 bytes for the extension: it stops at 249 bytes, as
    // 252 would exceed 251, and the name comes to 253. A cut in the middle of a character would
    // make the name invalid UTF-8.
    while (stem.size() + 3 <= NameMax - 4)
        stem += "\xe3\x82\xb2"; // ゲ
    const std::string longName = write(
        stem + ".sfc", makeImage(SmallImageSize, passingHeader(LoRomHeaderPlace, LoRomMapMode)));
    const std::string game =
        write("\xe3\x82\xb2\xe3\x83\xbc\xe3\x83\xa0 \xc3\xa9.sfc",
              makeImage(SmallImageSize, passingHeader(LoRomHeaderPlace, LoRomMapMode)));
    std::string tooLong = dir;
    // Each component is only 6 bytes long, so it is the length of the whole path that the system
    // refuses. The path is not created, as no call would accept it.
    while (tooLong.size() <= PathMax)
        tooLong += "/\xc3\xa9\xc3\xa9\xc3\xa9";
    tooLong += ".sfc";
    const struct {
        std::vector<std::string> args;
        int status;
        std::string out;
        std::string err;
    } cases[] = {
        {{"detect", "--json", game, longName},
         0,
         "{\"file\":\"" + game +
             "\",\"header\":false,\"type\":\"lorom\",\"suggestedType\":\"lorom\",\"notice\":null,"
             "\"error\":null,\"reason\":"
             "null}\n{\"file\":\"" +
             longName +
             "\",\"header\":false,\"type\":\"lorom\",\"suggestedType\":\"lorom\",\"notice\":null,"
             "\"error\":null,\"reason\":"
             "null}\n",
         ""},
        {{"detect", tooLong},
         1,
         "",
         "zorvane-cli: " + tooLong + ": Could not access ROM! (File name too long)\n"},
        {{"info", tooLong}, 1, "", "zorvane-cli: " + tooLong + ": File name too long\n"},
        {{"patch", tooLong}, 1, "", "zorvane-cli: " + tooLong + ": cannot open the patch\n"},
    };
    for (const auto& c : cases) {
        const RunResult r = run(c.args);
        EXPECT_EQ(r.status, c.status) << joined(c.args);
        EXPECT_EQ(r.out, c.out) << joined(c.args);
        EXPECT_EQ(r.err, c.err) << joined(c.args);
    }
    // info shows a long name whole on its line, plain and in JSON.
    const RunResult plain = run({"info", longName});
    EXPECT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(plain.out.rfind("file:           " + longName + "\n", 0), 0u) << plain.out;
    // A file that cannot be opened still gets its one record, with a path of more than 4096 bytes
    // in it uncut.
    const RunResult json = run({"info", "--json", tooLong});
    EXPECT_EQ(json.status, 1);
    EXPECT_EQ(json.out.rfind("{\"file\":\"" + tooLong + "\",", 0), 0u);
    EXPECT_EQ(expectJsonLines(json.out, "info --json"), 1u);
}

} // namespace
