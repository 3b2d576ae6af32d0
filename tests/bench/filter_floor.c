/* The floor for the filter benchmark: the least a program can do for the same output on
 * the benchmark's trace log, whose every token is a LoROM ROM address. It copies each line,
 * replacing "$BBOOOO" by the file offset "$BB:OOOO" and, in bare mode, also the six digits
 * that open the line.
 *   filter_floor dollar|bare < trace.log > filtered.log */
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#define CHUNK (64 * 1024)
#define ROOM 512

static char input[CHUNK + ROOM];
static char output[CHUNK + ROOM];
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

/* Six digits at p, or -1. */
static long six_digits(const char* p) {
    long v = 0;
    for (int i = 0; i < 6; i++) {
        int d = hex_value(p[i]);
        if (d < 0)
            return -1;
        v = (v << 4) | d;
    }
    return v;
}

static char* put_offset(char* p, uint32_t v) {
    uint32_t pc = (((v >> 1) & 0x3F8000) | (v & 0x7FFF)) + 0x200;
    p[0] = '$';
    p[1] = hex[(pc >> 20) & 15];
    p[2] = hex[(pc >> 16) & 15];
    p[3] = ':';
    p[4] = hex[(pc >> 12) & 15];
    p[5] = hex[(pc >> 8) & 15];
    p[6] = hex[(pc >> 4) & 15];
    p[7] = hex[pc & 15];
    return p + 8;
}

static void filter_line(int bare, const char* line, size_t length) {
    if (used + length + ROOM > sizeof output)
        flush_output();
    char* p = output + used;
    size_t i = 0;
    if (bare && length >= 6) {
        long v = six_digits(line);
        if (v >= 0) {
            p = put_offset(p, (uint32_t)v);
            i = 6;
        }
    }
    for (; i < length; i++) {
        if (line[i] == '$' && i + 7 <= length) {
            long v = six_digits(line + i + 1);
            if (v >= 0) {
                p = put_offset(p, (uint32_t)v);
                i += 6;
                continue;
            }
        }
        *p++ = line[i];
    }
    *p++ = '\n';
    used = (size_t)(p - output);
}

int main(int argc, char** argv) {
    const int bare = argc > 1 && strcmp(argv[1], "bare") == 0;
    size_t carried = 0;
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
            filter_line(bare, input + start, (size_t)(lf - (input + start)));
            start = (size_t)(lf - input) + 1;
        }
        carried = end - start;
        memmove(input, input + start, carried);
        flush_output();
    }
    flush_output();
    return 0;
}
