/* The floor for zorvane-cli's benchmark: the least a program can do for the same output.
 * It reads lines, takes up to six hexadecimal digits, does the LoROM arithmetic and writes
 * the line zorvane-cli writes for a LoROM ROM address (no other region, no options).
 *   cli_floor plain|json|pc2snes < addresses > results */
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#define CHUNK (64 * 1024)
#define RECORD_ROOM 512

static char input[CHUNK + 64];
static char output[CHUNK + RECORD_ROOM];
static size_t used;
static const char hex[] = "0123456789ABCDEF";

/* A short write counts as a failure and ends the process with status 1, so a truncated output is
   not taken for a complete one. */
static void flush_output(void) {
    if (used > 0 && write(1, output, used) != (ssize_t)used)
        _exit(1);
    used = 0;
}

static char* put(char* p, const char* text, size_t length) {
    memcpy(p, text, length);
    return p + length;
}
/* The text must be a string literal: sizeof then counts its characters plus the terminator, which
   the - 1 drops. A pointer would give the pointer's size. */
#define PUT_LITERAL(p, text) put(p, text, sizeof text - 1)

/* Writes exactly eight characters and no terminator; bits above 23 are dropped. 0x818000 becomes
   $81:8000. */
static char* put_bank_form(char* p, uint32_t v) {
    p[0] = '$';
    p[1] = hex[(v >> 20) & 15];
    p[2] = hex[(v >> 16) & 15];
    p[3] = ':';
    p[4] = hex[(v >> 12) & 15];
    p[5] = hex[(v >> 8) & 15];
    p[6] = hex[(v >> 4) & 15];
    p[7] = hex[v & 15];
    return p + 8;
}

/* The remainders come lowest digit first, so they are gathered in digits and copied out backwards.
   Ten places hold the largest 32-bit value, and the do loop makes 0 print one digit. */
static char* put_decimal(char* p, uint32_t v) {
    char digits[10];
    int n = 0;
    do {
        digits[n++] = (char)('0' + v % 10);
        v /= 10;
    } while (v != 0);
    while (n > 0)
        *p++ = digits[--n];
    return p;
}

static int hex_value(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

enum { PLAIN, JSON, PC2SNES };

static void convert_line(int mode, const char* line, size_t length) {
    uint32_t v = 0;
    /* Reading stops at the first character that is not a hexadecimal digit, such as a carriage
       return. Six digits at most keep v within 24 bits. */
    for (size_t i = 0; i < length && i < 6; i++) {
        int d = hex_value(line[i]);
        if (d < 0)
            break;
        v = (v << 4) | (uint32_t)d;
    }
    /* The room is made before p is taken, because flushing resets used and the puts below check no
       bounds. */
    if (used + RECORD_ROOM > sizeof output)
        flush_output();
    char* p = output + used;
    if (mode == PC2SNES) {
        uint32_t o = v - 0x200;
        /* Bits 15-21 move up one to become the bank, and bit 15 is set for the upper half. From
           offset 0x380000 the bank would be 70 or higher, where 7E and 7F are work RAM, so
           0x800000 is added: v 0x380200 gives $F0:8000. */
        uint32_t s =
            (((o & 0x3F8000) << 1) | 0x8000 | (o & 0x7FFF)) + (o >= 0x380000 ? 0x800000 : 0);
        p = PUT_LITERAL(p, "PC File Address ");
        p = put_bank_form(p, v);
        p = PUT_LITERAL(p, " -> SNES LoROM ");
        p = put_bank_form(p, s);
        *p++ = '\n';
    } else {
        /* The reverse: the bank moves down over bit 15, the mask drops the bank's top bit, and the
           copier header's 0x200 is added. $81:8000 gives 0x8000 + 0x200 = 0x8200. */
        uint32_t pc = (((v >> 1) & 0x3F8000) | (v & 0x7FFF)) + 0x200;
        if (mode == PLAIN) {
            p = PUT_LITERAL(p, "SNES LoROM ");
            p = put_bank_form(p, v);
            p = PUT_LITERAL(p, " -> PC File Address ");
            p = put_bank_form(p, pc);
            *p++ = '\n';
        } else {
            p = PUT_LITERAL(p, "{\"input\":\"");
            p = put(p, line, length);
            p = PUT_LITERAL(p, "\",\"from\":\"snes\",\"type\":\"lorom\",\"header\":true,\"snes\":");
            p = put_decimal(p, v);
            p = PUT_LITERAL(p, ",\"pc\":");
            p = put_decimal(p, pc);
            p = PUT_LITERAL(p, ",\"value\":\"");
            p = put_bank_form(p, pc);
            p = PUT_LITERAL(p,
                            "\",\"snesCaption\":\"SNES LoROM\",\"pcCaption\":\"PC File Address\","
                            "\"region\":\"rom\"}\n");
        }
    }
    used = (size_t)(p - output);
}

int main(int argc, char** argv) {
    int mode = PLAIN;
    if (argc > 1 && strcmp(argv[1], "json") == 0)
        mode = JSON;
    if (argc > 1 && strcmp(argv[1], "pc2snes") == 0)
        mode = PC2SNES;
    size_t carried = 0; /* the start of a line split between reads */
    for (;;) {
        /* New bytes land right behind the carried start of a line, and the reduced count keeps
           both within CHUNK. */
        ssize_t n = read(0, input + carried, CHUNK - carried);
        if (n <= 0)
            break;
        size_t end = carried + (size_t)n;
        size_t start = 0;
        for (;;) {
            const char* lf = memchr(input + start, '\n', end - start);
            if (lf == NULL)
                break;
            convert_line(mode, input + start, (size_t)(lf - (input + start)));
            start = (size_t)(lf - input) + 1;
        }
        carried = end - start;
        /* The unfinished line moves to the front for the next read to complete; memmove is needed
           as the two ranges can overlap. */
        memmove(input, input + start, carried);
        flush_output();
    }
    flush_output();
    return 0;
}
