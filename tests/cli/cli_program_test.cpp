// zorvane-cli as a program (native tree): exit statuses and messages of usage errors, the
// "-" mode with its line ends and streaming, and the shape of --json records.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "generated/version.h"
#include "tests/support/cli_runner.h"

// Runs the command-line program with valid and invalid arguments and piped input, and checks exit
// status, messages and results byte for byte. Most tests go through run, whose result exists only
// once the program has ended. Two need the process while it is alive: one forks it with hand-made
// pipes to make its writes fail, the other uses spawn to read a result while the input is still
// open. The first of these also changes how the test process treats SIGPIPE and sets it back to
// the default at its end.
TEST(CliProgram, UsageErrorsExitTwoWithOneLineOnStandardError) {
    // The last row puts a valid address before the bad option, so it passes only if the whole
    // command line is parsed before anything is converted. Type names are case-sensitive, which
    // makes LoROM a mistake here.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"convert", "8000"},
        {"--verbose"},
        {"snes2pc"},
        {"snes2pc", "--json"},
        {"snes2pc", "-x", "8000"},
        {"pc2snes", "--type"},
        {"pc2snes", "-t", "cx4", "8000"},
        {"pc2snes", "--type=LoROM", "8000"},
        {"snes2pc", "8000", "--headers"},
    };
    for (const auto& args : cases) {
        std::string shown;
        for (const std::string& a : args)
            shown += a + " ";
        const RunResult r = run(args);
        EXPECT_EQ(r.status, 2) << shown;
        EXPECT_EQ(r.out, "") << shown; // nothing converted before the error
        // rfind with start 0 can match only at the very beginning, so this is a test for the
        // prefix.
        EXPECT_EQ(r.err.rfind("zorvane-cli: ", 0), 0u) << shown << r.err;
        EXPECT_NE(r.err.find("--help"), std::string::npos) << shown << r.err;
        // The first newline must also be the last character, which means one finished line. For
        // empty text both sides would be npos and agree; the prefix check before it rules that
        // case out.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << shown << r.err;
    }
}

// Builds the label for failure messages. The text is not quoted for a shell, and an empty argument
// shows only as an extra space.
static std::string joined(const std::vector<std::string>& args) {
    std::string shown;
    for (const std::string& a : args)
        shown += a + " ";
    return shown;
}

// The expected line depends on both settings: with a header the PC address would be $00:8200
// instead of $00:8000. That lets the last row prove that a later option replaces an earlier one,
// for the type as well as for the header. Abbreviations work as long as a single option begins
// with them.
TEST(CliProgram, OptionSpellingsAllMeanTheSame) {
    const std::string expected = "SNES HiROM $C0:8000 -> PC File Address $00:8000\n";
    const std::vector<std::vector<std::string>> cases = {
        {"snes2pc", "-t", "hirom", "--no-header", "C0:8000"},
        {"snes2pc", "-thirom", "--no-header", "C0:8000"},
        {"snes2pc", "--type=hirom", "--no-header", "C0:8000"},
        {"snes2pc", "--type", "hirom", "--no-header", "C0:8000"},
        {"snes2pc", "C0:8000", "--ty=hirom", "--no-h"}, // abbreviations, after the address
        {"snes2pc", "--t", "lorom", "--header", "--no-header", "-t", "hirom", "C0:8000"},
    };
    for (const auto& args : cases) {
        const RunResult r = run(args);
        EXPECT_EQ(r.status, 0) << joined(args) << r.err;
        EXPECT_EQ(r.out, expected) << joined(args);
    }
}

TEST(CliProgram, UsageErrorsNameTheMistakeAndSuggestANearName) {
    // The rows hold only the middle of the message; the program name and the newline are added
    // when comparing. The hint at the end names the help of the subcommand if that was recognized,
    // otherwise the general help. A suggestion appears only for a close spelling, so 'cx4' and
    // '--quiet' get none. An abbreviation that fits two options, such as --h, is refused with both
    // names.
    const struct {
        std::vector<std::string> args;
        const char* line;
    } cases[] = {
        {{"snse2pc", "8000"},
         "unknown subcommand 'snse2pc', did you mean 'snes2pc'? (see 'zorvane-cli --help')"},
        {{"convert"}, "unknown subcommand 'convert' (see 'zorvane-cli --help')"},
        {{"--verison"},
         "unknown option '--verison', did you mean '--version'? (see "
         "'zorvane-cli --help')"},
        {{"snes2pc", "--jsn", "8000"},
         "unknown option '--jsn', did you mean '--json'? (see 'zorvane-cli snes2pc --help')"},
        {{"snes2pc", "--hedaer=1", "8000"}, // a swap is one edit; the value is not shown
         "unknown option '--hedaer', did you mean '--header'? (see 'zorvane-cli snes2pc "
         "--help')"},
        {{"snes2pc", "--quiet", "8000"},
         "unknown option '--quiet' (see 'zorvane-cli snes2pc --help')"},
        {{"snes2pc", "--json", "-xj", "8000"}, // inside a group of short options
         "unknown option '-x' (see 'zorvane-cli snes2pc --help')"},
        {{"snes2pc", "--h", "8000"},
         "ambiguous option '--h' (could be --help, --header) (see 'zorvane-cli snes2pc --help')"},
        {{"snes2pc", "--json=yes", "8000"},
         "option '--json' takes no value (see 'zorvane-cli snes2pc --help')"},
        {{"pc2snes", "8000", "--type"},
         "missing TYPE after '--type' (see 'zorvane-cli pc2snes --help')"},
        {{"pc2snes", "8000", "-t"}, "missing TYPE after '-t' (see 'zorvane-cli pc2snes --help')"},
        {{"pc2snes", "-t", "hirmo", "8000"},
         "unknown type 'hirmo', did you mean 'hirom'? (see 'zorvane-cli pc2snes --help')"},
        {{"pc2snes", "--type=LoROM", "8000"},
         "unknown type 'LoROM', did you mean 'lorom'? (see 'zorvane-cli pc2snes --help')"},
        {{"pc2snes", "-t", "cx4", "8000"},
         "unknown type 'cx4' (see 'zorvane-cli pc2snes --help')"},
        {{"detect", "--raw", "x.sfc"}, // an option of another subcommand
         "unknown option '--raw' (see 'zorvane-cli detect --help')"},
        {{"help", "detetc"},
         "unknown subcommand 'detetc', did you mean 'detect'? (see 'zorvane-cli --help')"},
        {{"snes2pc", "--"}, "missing ADDRESS (see 'zorvane-cli snes2pc --help')"},
        // An option where another one's meaning excludes it, or where none is taken.
        {{"snes2pc", "--as-typed", "--filter"},
         "--filter reads its own tokens, not --as-typed (see 'zorvane-cli snes2pc --help')"},
        {{"--version", "extra"}, "unexpected operand 'extra' (see 'zorvane-cli --help')"},
        {{"-V", "--", "extra"}, "unexpected operand 'extra' (see 'zorvane-cli --help')"},
        {{"help", "--filter"},
         "help takes no options; '--filter' is an option of snes2pc, pc2snes (see "
         "'zorvane-cli snes2pc --help')"},
        {{"help", "detect", "--source=x.sfc"},
         "help takes no options; '--source' is an option of patch (see 'zorvane-cli patch "
         "--help')"},
    };
    for (const auto& c : cases) {
        const RunResult r = run(c.args);
        EXPECT_EQ(r.status, 2) << joined(c.args);
        EXPECT_EQ(r.out, "") << joined(c.args);
        EXPECT_EQ(r.err, std::string("zorvane-cli: ") + c.line + "\n") << joined(c.args);
    }
}

// Accepts lines of up to 79 bytes, not counting the newline, so help fits a terminal of 80
// columns. Empty text passes.
static void expectNarrow(const std::string& text, const std::string& shown) {
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        // Text after the last newline is an error, as help must end with a complete line. The
        // ASSERT leaves only this helper; the calling test goes on.
        ASSERT_NE(end, std::string::npos) << shown;
        EXPECT_LT(end - start, 80u) << shown << ": " << text.substr(start, end - start);
        // Continues after the newline; starting on it again would find the same position forever.
        start = end + 1;
    }
}

TEST(CliProgram, HelpOfEachSubcommandEveryWayItIsAskedFor) {
    const RunResult general = run({"--help"});
    EXPECT_EQ(general.status, 0);
    EXPECT_EQ(general.out.rfind("Usage: zorvane-cli SUBCOMMAND", 0), 0u) << general.out;
    expectNarrow(general.out, "--help");
    // The first element spells out its type because the list's type is deduced from it; the bare
    // braces after it take no part in the deduction.
    for (const std::vector<std::string>& same : {std::vector<std::string>{"-h"}, {"help"}}) {
        const RunResult r = run(same);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, general.out) << joined(same);
    }
    for (const char* name : {"snes2pc", "pc2snes", "detect", "help"}) {
        const RunResult help = run({"help", name});
        EXPECT_EQ(help.status, 0) << name;
        EXPECT_EQ(help.out.rfind(std::string("Usage: zorvane-cli ") + name + " [OPTIONS]", 0), 0u)
            << help.out;
        // The two spaces before and the one after match an entry in the list of subcommands, not
        // the name somewhere in a sentence.
        EXPECT_NE(general.out.find(std::string("  ") + name + " "), std::string::npos) << name;
        expectNarrow(help.out, name);
        // --help wins wherever it stands, even among addresses and other options.
        for (const std::vector<std::string>& same :
             {std::vector<std::string>{name, "--help"}, {name, "-h"}, {name, "x", "--hel"}}) {
            // The row with "x" would fail as an address, so status 0 shows that help is chosen
            // before operands are looked at.
            const RunResult r = run(same);
            EXPECT_EQ(r.status, 0) << joined(same);
            EXPECT_EQ(r.out, help.out) << joined(same);
        }
    }
    const RunResult convert = run({"snes2pc", "--help"});
    EXPECT_NE(convert.out.find("-t, --type=TYPE"), std::string::npos);
    EXPECT_NE(convert.out.find("zsnes-vram"), std::string::npos);
    for (const char* spelling : {"--version", "-V", "--vers"}) {
        const RunResult version = run({spelling});
        EXPECT_EQ(version.status, 0);
        // The version macro is joined to its neighbours at compile time, so it must expand to a
        // string literal.
        EXPECT_EQ(version.out, "zorvane-cli " ZORVANE_VERSION_TEXT "\n");
    }
}

// The lines of standard input take the place of "-" among the operands, between C0:0000 and -1,
// while options count wherever they stand before "--". With --as-typed even loose input converts:
// the blank line is read as address 0 and gives $7E:0000, and -1 gives $7E:0001. A carriage return
// before the newline is dropped, and the last line needs no newline.
TEST(CliProgram, AddressesAndStandardInputInOrderWithOptionsAnywhere) {
    const RunResult r =
        run({"snes2pc", "C0:0000", "-", "--type", "hirom", "--as-typed", "--no-header", "--", "-1"},
            "C0:1234\r\n\n40:0000");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "SNES HiROM $C0:0000 -> PC File Address $00:0000\n"
                     "SNES HiROM $C0:1234 -> PC File Address $00:1234\n"
                     "SNES RAM $7E:0000 -> ZSNES ZST $00:0C13\n"
                     "SNES HiROM $40:0000 -> PC File Address $00:0000\n"
                     "SNES RAM $7E:0001 -> ZSNES ZST $00:0C14\n");
    EXPECT_EQ(r.err, "");
}

TEST(CliProgram, JsonRecordsHaveTheKeysInOrder) {
    const RunResult r =
        run({"pc2snes", "--json", "--raw", "-t", "exhirom", "--as-typed", "7E8200", "\"\\\t\x01"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "{\"input\":\"7E8200\",\"from\":\"pc\",\"type\":\"exhirom\",\"header\":true,"
                     "\"snes\":4096000,\"pc\":8290816,\"value\":\"3E8000\","
                     "\"snesCaption\":\"SNES ExHiROM\",\"pcCaption\":\"PC File Address\"}\n"
                     "{\"input\":\"\\\"\\\\\\t\\u0001\",\"from\":\"pc\",\"type\":\"exhirom\","
                     "\"header\":true,\"snes\":0,\"pc\":0,\"value\":\"000000\","
                     "\"snesCaption\":\"SNES N/A\",\"pcCaption\":\"PC Invalid\"}\n");
}

TEST(CliProgram, StrictAddressesAreRejectedOneByOneAndTheOthersConvert) {
    // An empty argument is an error, but blank and comment lines in standard input are skipped
    // without a result.
    const RunResult plain = run({"snes2pc", "zzzz", "80:8000", "", "0x808000", "-", "1234567890"},
                                "# pointers\n\n  \t\n7E:0100\r\n ; old\n80:800\n0x2100\n$7f:\n");
    EXPECT_EQ(plain.status, 1);
    EXPECT_EQ(plain.out, "SNES LoROM $80:8000 -> PC File Address $00:0200\n"
                         "SNES LoROM $80:8000 -> PC File Address $00:0200\n"
                         "SNES RAM $7E:0100 -> ZSNES ZST $00:0D13\n"
                         "SNES INIDISP $00:2100 -> PC N/A $00:0000\n");
    EXPECT_EQ(plain.err, "zorvane-cli: not an address: 'zzzz'\n"
                         "zorvane-cli: not an address: ''\n"
                         "zorvane-cli: line 6: not an address: '80:800'\n"
                         "zorvane-cli: line 8: not an address: '$7f:'\n"
                         "zorvane-cli: not an address: '1234567890'\n");

    // JSON: an error record in the place of each rejected address, nothing for a skipped line.
    const RunResult json = run({"pc2snes", "--json", "-", "200", "--", "-0"}, "#\nx\"y\n200\n");
    EXPECT_EQ(json.status, 1);
    // Shared by two records, since 200 comes once from standard input and once as an argument. PC
    // $200 is 512, the first byte after the header, and becomes $00:8000, which is 32768.
    const std::string converted =
        "\"from\":\"pc\",\"type\":\"lorom\",\"header\":true,\"snes\":32768,\"pc\":512,"
        "\"value\":\"$00:8000\",\"snesCaption\":\"SNES LoROM\",\"pcCaption\":\"PC File Address\","
        "\"region\":\"rom\"}\n";
    // The "#" line leaves no record. -0 is an operand because it follows "--", and strict reading
    // refuses its sign.
    EXPECT_EQ(json.out, "{\"input\":\"x\\\"y\",\"error\":\"not an address\"}\n"
                        "{\"input\":\"200\"," +
                            converted + "{\"input\":\"200\"," + converted +
                            "{\"input\":\"-0\",\"error\":\"not an address\"}\n");
    EXPECT_EQ(json.err, "");

    // A line too long to hold is shown by its start.
    const std::string junk(3 * 4096, 'q');
    // The junk is 12288 characters, three times what the message shows. It must still count as one
    // line with one error, not as several pieces.
    const RunResult longLine = run({"snes2pc", "-"}, "8000\n" + junk + "\n");
    EXPECT_EQ(longLine.status, 1);
    EXPECT_EQ(longLine.err,
              "zorvane-cli: line 2: not an address: '" + junk.substr(0, 4096) + "...'\n");

    // A comment as the only input is no mistake, so it leaves the status at 0.
    const RunResult valid = run({"snes2pc", "808000", "-"}, "# only a comment\n");
    EXPECT_EQ(valid.status, 0);
    EXPECT_EQ(valid.err, "");
}

TEST(CliProgram, JsonNumbersAreNullWhereASideHasNoValueAndTheRegionIsNamed) {
    // Numbers are given as text so that null can be compared the same way. The captions field
    // begins inside the value of snesCaption and ends inside the value of pcCaption, because the
    // check adds the outer quotes and keys. Mirrors are reported by the address they stand for:
    // 00:0100 gives 8257792, which is $7E0100, and 80:2100 gives 8448, which is $2100.
    const struct {
        std::vector<std::string> args;
        const char* snes;
        const char* pc;
        const char* captions;
        const char* region;
    } cases[] = {
        {{"snes2pc", "80:8000"},
         "8421376",
         "512",
         "SNES LoROM\",\"pcCaption\":\"PC File Address",
         "rom"},
        {{"snes2pc", "00:0100"}, "8257792", "3347", "SNES RAM\",\"pcCaption\":\"ZSNES ZST", "wram"},
        {{"snes2pc", "70:0010"},
         "7340048",
         "16",
         "SNES SRAM\",\"pcCaption\":\"PC SRAM Offset",
         "sram"},
        {{"snes2pc", "80:2100"},
         "8448",
         "null",
         "SNES INIDISP\",\"pcCaption\":\"PC N/A",
         "register"},
        {{"snes2pc", "00:6000"},
         "24576",
         "null",
         "SNES Reserved\",\"pcCaption\":\"PC N/A",
         "reserved"},
        {{"snes2pc", "-t", "zsnes-vram", "10"},
         "16",
         "134195",
         "SNES VRAM\",\"pcCaption\":\"ZSNES ZST",
         "vram"},
        {{"snes2pc", "-t", "zsnes-ram", "80:8000"},
         "null",
         "null",
         "SNES Invalid\",\"pcCaption\":\"ZSNES N/A",
         "invalid"},
        {{"pc2snes", "100"}, "null", "null", "SNES N/A\",\"pcCaption\":\"PC Invalid", "invalid"},
        {{"pc2snes", "-t", "zsnes-ram", "10"},
         "null",
         "null",
         "SNES N/A\",\"pcCaption\":\"ZSNES Invalid",
         "invalid"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        args.push_back("--json");
        const RunResult r = run(args);
        EXPECT_EQ(r.status, 0) << joined(args) << r.err;
        // The comma after the PC number closes the match; without it 16 would also be found at the
        // start of a longer number.
        const std::string keys = std::string("\"snes\":") + c.snes + ",\"pc\":" + c.pc + ",";
        EXPECT_NE(r.out.find(keys), std::string::npos) << joined(args) << r.out;
        // The closing brace and newline make the region the last key of the record.
        EXPECT_NE(r.out.find(std::string("\"snesCaption\":\"") + c.captions + "\",\"region\":\"" +
                             c.region + "\"}\n"),
                  std::string::npos)
            << joined(args) << r.out;
    }
}

// Output that cannot be written: a full device, or a pipe nobody reads with SIGPIPE ignored.
// The program must stop reading at once, not convert everything still to come.
TEST(CliProgram, StopsAtTheFirstFailedWrite) {
    // Bounds the feeding loop, so a program that never stops reading fails the test instead of
    // running on endlessly.
    constexpr size_t InputCap = 64 * 1024 * 1024; // far more than one read and one flush
    constexpr size_t StoppedWithin = 8 * 1024 * 1024;
    // An ignored signal stays ignored across fork and exec, so the program too gets an error from
    // its write instead of being killed.
    signal(SIGPIPE, SIG_IGN); // this side sees EPIPE once the program has gone
    for (const bool toFullDevice : {true, false}) {
        SCOPED_TRACE(toFullDevice ? "/dev/full" : "closed pipe");
        // The output pipe exists only in the second round; -1 marks it as absent for the child's
        // closing loop.
        int in[2], err[2], out[2] = {-1, -1};
        ASSERT_EQ(pipe(in), 0);
        ASSERT_EQ(pipe(err), 0);
        if (!toFullDevice) {
            ASSERT_EQ(pipe(out), 0);
        }
        const pid_t pid = fork();
        if (pid == 0) {
            const int sink = toFullDevice ? open("/dev/full", O_WRONLY) : out[1];
            dup2(in[0], 0);
            dup2(sink, 1);
            dup2(err[1], 2);
            // The child must give up its spare copies. Holding the write end of its own input
            // would keep end of file from arriving, and holding the read end of its output would
            // leave that pipe with a reader, so writes would not fail. The limit of 2 keeps the
            // standard streams and passes over -1.
            for (int fd : {in[0], in[1], err[0], err[1], out[0], out[1], sink})
                if (fd > 2)
                    close(fd);
            execl(ZORVANE_CLI, ZORVANE_CLI, "snes2pc", "-", static_cast<char*>(nullptr));
            // Reached only if exec fails. _exit ends the copy at once, before it can run on as a
            // second test process, and 127 then fails the status check.
            _exit(127);
        }
        // While the parent kept this read end, its writes would block on a full pipe instead of
        // failing once the program is gone. The write end of the error pipe is closed so that
        // reading it can reach end of file.
        close(in[0]);
        close(err[1]);
        if (!toFullDevice) {
            close(out[0]);
            close(out[1]);
        }
        std::string block;
        // Adds whole lines of 7 bytes until 64 KB is reached: 9363 lines, 65541 bytes.
        while (block.size() < 64 * 1024)
            block += "808000\n";
        size_t fed = 0;
        while (fed < InputCap) {
            const ssize_t n = write(in[1], block.data(), block.size());
            // The expected way out: the program has exited, nobody reads the pipe and write
            // returns -1.
            if (n <= 0)
                break;
            fed += static_cast<size_t>(n);
        }
        // If the program is still reading after the full amount, this gives it end of file, so the
        // wait below can finish.
        close(in[1]);
        std::string message;
        char buffer[256];
        ssize_t n;
        // Reads until the program has closed its error stream, before waiting for it, so a long
        // message cannot block it on a full pipe.
        while ((n = read(err[0], buffer, sizeof buffer)) > 0)
            message.append(buffer, static_cast<size_t>(n));
        close(err[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        // Counts what the pipe accepted, including bytes the program never read, so the limit
        // leaves generous room for buffers while staying at an eighth of the full input.
        EXPECT_LT(fed, StoppedWithin);
        // The exit code means something only after a normal exit, not after death by a signal.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1);
        EXPECT_EQ(message, "zorvane-cli: cannot write the results\n");
    }
    signal(SIGPIPE, SIG_DFL);
}

// Sends one line at a time and waits for its result before the next, so a program that held back
// results until its buffer filled or the input ended would fail.
TEST(CliProgram, ResultsStreamWhileInputIsStillOpen) {
    Child child = spawn({"snes2pc", "-"});
    ASSERT_GT(child.pid, 0);
    for (const char* line : {"8000\n", "7E:0000\n"}) {
        ASSERT_EQ(write(child.in, line, strlen(line)), static_cast<ssize_t>(strlen(line)));
        // The result of this line arrives although the input stays open.
        std::string got;
        // A read may return only part of a line, so the pieces are gathered until the newline
        // arrives.
        while (got.find('\n') == std::string::npos) {
            pollfd fd = {child.out, POLLIN, 0};
            // Waits at most 20 seconds, which turns a result that never comes into a failure
            // instead of a hang.
            ASSERT_EQ(poll(&fd, 1, 20000), 1) << "no result for " << line;
            char buffer[256];
            const ssize_t n = read(child.out, buffer, sizeof buffer);
            // A count of 0 would mean the program closed its output while its input was still
            // open.
            ASSERT_GT(n, 0);
            got.append(buffer, n);
        }
        EXPECT_NE(got.find(" -> "), std::string::npos) << got;
    }
    // End of file is what lets the program leave its reading loop, so the input has to be closed
    // before finish is called.
    close(child.in);
    EXPECT_EQ(finish(child), 0);
    close(child.out);
    close(child.err);
}
