/* The floor of `zorvane-cli free`: the least that finds the same runs, a plain C scan of a
 * file in large blocks for runs of 00 or FF at least 256 bytes long, with no mapping and no
 * cutting; prints how many and their bytes. Usage: free_floor FILE */
#include <stdio.h>

enum { BlockSize = 256 * 1024, Minimum = 256 };

static unsigned char block[BlockSize];

int main(int argc, char** argv) {
    FILE* in = argc == 2 ? fopen(argv[1], "rb") : NULL;
    if (in == NULL)
        return 2;
    unsigned long long at = 0, start = 0, runs = 0, bytes = 0;
    int value = -1;
    size_t count;
    while ((count = fread(block, 1, BlockSize, in)) > 0) {
        for (size_t i = 0; i < count; i++) {
            const int byte = block[i];
            if (byte == value)
                continue;
            if (value >= 0 && at + i - start >= Minimum) {
                runs++;
                bytes += at + i - start;
            }
            value = byte == 0x00 || byte == 0xFF ? byte : -1;
            start = at + i;
        }
        at += count;
    }
    if (value >= 0 && at - start >= Minimum) {
        runs++;
        bytes += at - start;
    }
    fclose(in);
    printf("%llu runs, %llu bytes\n", runs, bytes);
    return 0;
}
