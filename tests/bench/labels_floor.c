/* The floor for the labels benchmark: the least a program can do for the same output. It
 * reads sym lines "BB:OOOO name", does the LoROM arithmetic for banks 00-3F and writes
 * "SnesPrgRom:OFFSET:name" as zorvane-cli labels --to=mlb does (no other region, no
 * checks, no mapping choice, no sections).
 *   labels_floor < labels.sym > labels.mlb */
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

static void flush_output(void) {
    if (used > 0 && write(1, output, used) != (ssize_t)used)
        _exit(1);
    used = 0;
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

static void convert_line(const char* line, size_t length) {
    if (length < 9 || line[2] != ':' || line[7] != ' ')
        return;
    uint32_t v = 0;
    for (size_t i = 0; i < 7; i++) {
        if (i == 2)
            continue;
        int d = hex_value(line[i]);
        if (d < 0)
            return;
        v = (v << 4) | (uint32_t)d;
    }
    if (used + RECORD_ROOM + length > sizeof output)
        flush_output();
    uint32_t offset = ((v >> 1) & 0x3F8000) | (v & 0x7FFF);
    int digits = 4;
    while (digits < 8 && (offset >> (4 * digits)) != 0)
        digits++;
    char* p = output + used;
    memcpy(p, "SnesPrgRom:", 11);
    p += 11;
    for (int i = digits - 1; i >= 0; i--)
        *p++ = hex[(offset >> (4 * i)) & 15];
    *p++ = ':';
    memcpy(p, line + 8, length - 8);
    p += length - 8;
    *p++ = '\n';
    used = (size_t)(p - output);
}

int main(void) {
    size_t carried = 0; /* the start of a line split between reads */
    for (;;) {
        ssize_t n = read(0, input + carried, CHUNK - carried);
        if (n <= 0)
            break;
        size_t end = carried + (size_t)n;
        size_t start = 0;
        for (;;) {
            const char* lf = memchr(input + start, '\n', end - start);
            if (lf == NULL)
                break;
            convert_line(input + start, (size_t)(lf - (input + start)));
            start = (size_t)(lf - input) + 1;
        }
        carried = end - start;
        memmove(input, input + start, carried);
        flush_output();
    }
    flush_output();
    return 0;
}
