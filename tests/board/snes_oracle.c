/* A minimal libretro frontend for the board tests: loads a cartridge image into the
 * bsnes-mercury core, fills the cartridge RAM from a file, runs frames until the image's
 * program stores "DONE" in work RAM and writes the 128 KiB of work RAM to a file. The
 * core's log (its board description among it) goes to standard error. The working folder
 * is the core's system folder, where an SPC7110 image's data.rom lies. Touches only the
 * files it is given.
 *
 * snes-oracle IMAGE RESULT [CART-RAM]
 * Exit status: 0 done, 1 failure, 2 the core cannot be loaded (the tests skip then). */
#include <dlfcn.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <libretro-common/libretro.h>

#ifndef ORACLE_CORE
/* The build may define ORACLE_CORE itself to use a core in another place. The slash in the path
   makes dlopen take it as a file name and not search the library folders. */
#define ORACLE_CORE "/usr/lib/x86_64-linux-gnu/libretro/bsnes_mercury_accuracy_libretro.so"
#endif

enum { ExitDone = 0, ExitFailed = 1, ExitNoCore = 2 };
/* FolderSize counts the closing zero, so a working folder of 4096 characters or more makes getcwd
   fail and the program stop. */
enum { FrameLimit = 120, FolderSize = 4096 };
/* An array of four characters without a closing zero, so sizeof DoneMark is 4 and memcmp and the
   size check use exactly the letters. */
static const unsigned char DoneMark[] = {'D', 'O', 'N', 'E'};
#define DONE_OFFSET 0x1000 /* 7E:1000 */

/* Static because environment hands the core this address, not a copy. main fills it before the
   core gets the callback. */
static char systemFolder[FolderSize];

static void logLine(enum retro_log_level level, const char* format, ...) {
    va_list arguments;
    (void)level;
    va_start(arguments, format);
    vfprintf(stderr, format, arguments);
    va_end(arguments);
}

/* The type behind data depends on command, so each case casts for itself. False tells the core
   that a request is not supported, and the core then has to do without it. */
static bool environment(unsigned command, void* data) {
    switch (command) {
    case RETRO_ENVIRONMENT_GET_LOG_INTERFACE:
        ((struct retro_log_callback*)data)->log = logLine;
        return true;
    case RETRO_ENVIRONMENT_GET_SYSTEM_DIRECTORY:
    case RETRO_ENVIRONMENT_GET_SAVE_DIRECTORY: *(const char**)data = systemFolder; return true;
    /* Any pixel format can be accepted, since videoRefresh drops the pictures unread. */
    case RETRO_ENVIRONMENT_SET_PIXEL_FORMAT: return true;
    /* With this the core may pass null as the data of a repeated picture, which is harmless as
       videoRefresh never reads it. */
    case RETRO_ENVIRONMENT_GET_CAN_DUPE: *(bool*)data = true; return true;
    default: return false;
    }
}

static void videoRefresh(const void* data, unsigned width, unsigned height, size_t pitch) {
    (void)data, (void)width, (void)height, (void)pitch;
}
static void audioSample(int16_t left, int16_t right) {
    (void)left, (void)right;
}
static size_t audioBatch(const int16_t* data, size_t frames) {
    (void)data;
    /* Reports all frames as consumed; a smaller number would mean that some samples were not
       taken. */
    return frames;
}
static void inputPoll(void) {}
static int16_t inputState(unsigned port, unsigned device, unsigned index, unsigned id) {
    (void)port, (void)device, (void)index, (void)id;
    /* Zero means no button pressed and no stick moved, so each run gets the same input. */
    return 0;
}

/* The whole file, malloc'd; null when it cannot be read. */
static unsigned char* readFile(const char* path, size_t* size) {
    FILE* in = fopen(path, "rb");
    if (in == NULL)
        return NULL;
    /* Stays null until the whole file is in memory, so that each failure after the opening reaches
       the one fclose and returns null. The size counts only together with a non-null result. */
    unsigned char* bytes = NULL;
    if (fseek(in, 0, SEEK_END) == 0) {
        long length = ftell(in);
        if (length >= 0 && fseek(in, 0, SEEK_SET) == 0) {
            /* The extra byte keeps an empty file from asking for 0 bytes, for which malloc may
               return null and look like a failure. */
            bytes = malloc((size_t)length + 1);
            if (bytes != NULL && fread(bytes, 1, (size_t)length, in) != (size_t)length) {
                free(bytes);
                bytes = NULL;
            }
            *size = (size_t)length;
        }
    }
    fclose(in);
    return bytes;
}

/* One list, expanded twice: DECLARE makes a function pointer of each entry and BIND looks it up in
   the core. A further core function needs only a line here. The _call suffix keeps the pointers
   apart from the prototypes of the same names in libretro.h. */
#define CORE_CALLS(X)                                                                              \
    X(void, retro_init, (void))                                                                    \
    X(void, retro_deinit, (void))                                                                  \
    X(void, retro_set_environment, (retro_environment_t))                                          \
    X(void, retro_set_video_refresh, (retro_video_refresh_t))                                      \
    X(void, retro_set_audio_sample, (retro_audio_sample_t))                                        \
    X(void, retro_set_audio_sample_batch, (retro_audio_sample_batch_t))                            \
    X(void, retro_set_input_poll, (retro_input_poll_t))                                            \
    X(void, retro_set_input_state, (retro_input_state_t))                                          \
    X(bool, retro_load_game, (const struct retro_game_info*))                                      \
    X(void, retro_unload_game, (void))                                                             \
    X(void, retro_run, (void))                                                                     \
    X(void*, retro_get_memory_data, (unsigned))                                                    \
    X(size_t, retro_get_memory_size, (unsigned))

/* For retro_run this gives: static void(*retro_run_call)(void); */
#define DECLARE(type, name, parameters) static type(*name##_call) parameters;
CORE_CALLS(DECLARE)
#undef DECLARE

static bool bindCore(void* core) {
    bool bound = true;
/* Stores through a void** because ISO C defines no conversion from the object pointer dlsym
   returns to a function pointer. Once one name is missing, bound stays false whatever the later
   lookups find. */
#define BIND(type, name, parameters)                                                               \
    *(void**)&name##_call = dlsym(core, #name);                                                    \
    bound = bound && name##_call != NULL;
    CORE_CALLS(BIND)
#undef BIND
    return bound;
}

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        fprintf(stderr, "usage: snes-oracle IMAGE RESULT [CART-RAM]\n");
        return ExitFailed;
    }
    if (getcwd(systemFolder, sizeof systemFolder) == NULL)
        return ExitFailed;
    /* RTLD_NOW resolves the core's symbols at once, so a core with missing dependencies ends here
       with ExitNoCore and not in the middle of a run. */
    void* core = dlopen(ORACLE_CORE, RTLD_NOW | RTLD_LOCAL);
    if (core == NULL || !bindCore(core)) {
        fprintf(stderr, "snes-oracle: cannot load %s: %s\n", ORACLE_CORE, dlerror());
        return ExitNoCore;
    }
    size_t imageSize = 0;
    unsigned char* image = readFile(argv[1], &imageSize);
    if (image == NULL) {
        fprintf(stderr, "snes-oracle: cannot read %s\n", argv[1]);
        return ExitFailed;
    }
    /* libretro wants the environment callback set before retro_init, and the others before the
       first retro_run. The core may call environment as soon as it is set, so systemFolder must be
       filled by now. */
    retro_set_environment_call(environment);
    retro_set_video_refresh_call(videoRefresh);
    retro_set_audio_sample_call(audioSample);
    retro_set_audio_sample_batch_call(audioBatch);
    retro_set_input_poll_call(inputPoll);
    retro_set_input_state_call(inputState);
    retro_init_call();
    /* Gives the core both the path and the bytes; the null is the unused meta text. */
    struct retro_game_info game = {argv[1], image, imageSize, NULL};
    if (!retro_load_game_call(&game)) {
        fprintf(stderr, "snes-oracle: the core does not load %s\n", argv[1]);
        return ExitFailed;
    }
    if (argc == 4) {
        size_t fillSize = 0;
        unsigned char* fill = readFile(argv[3], &fillSize);
        /* Asked for only after the game is loaded, as the cartridge decides whether there is such
           RAM and how much. Filling it before the first retro_run lets the program see the
           contents from its first instruction. */
        unsigned char* cartRam = retro_get_memory_data_call(RETRO_MEMORY_SAVE_RAM);
        size_t cartRamSize = retro_get_memory_size_call(RETRO_MEMORY_SAVE_RAM);
        if (fill == NULL) {
            fprintf(stderr, "snes-oracle: cannot read %s\n", argv[3]);
            return ExitFailed;
        }
        /* Copies the smaller of the two sizes: an 8 KiB file leaves the last 24 KiB of a 32 KiB
           RAM as the core set them, and a longer file is cut. */
        if (cartRam != NULL)
            memcpy(cartRam, fill, fillSize < cartRamSize ? fillSize : cartRamSize);
        fprintf(stderr, "snes-oracle: cartridge RAM %zu bytes\n", cartRamSize);
        free(fill);
    }
    /* Fetched once and read again after each frame, so the loop relies on the core keeping its
       work RAM at this address. */
    const unsigned char* workRam = retro_get_memory_data_call(RETRO_MEMORY_SYSTEM_RAM);
    const size_t workRamSize = retro_get_memory_size_call(RETRO_MEMORY_SYSTEM_RAM);
    if (workRam == NULL || workRamSize <= DONE_OFFSET + sizeof DoneMark)
        return ExitFailed;
    int frame = 0;
    /* The mark is looked at only between frames, so the program must leave it standing once
       stored. */
    while (frame < FrameLimit && memcmp(workRam + DONE_OFFSET, DoneMark, sizeof DoneMark) != 0) {
        retro_run_call();
        frame++;
    }
    if (frame == FrameLimit) {
        fprintf(stderr, "snes-oracle: the program did not finish in %d frames\n", FrameLimit);
        return ExitFailed;
    }
    FILE* out = fopen(argv[2], "wb");
    /* fclose is checked too, since buffered bytes may reach the disk only then and a full disk
       would otherwise go unnoticed. */
    if (out == NULL || fwrite(workRam, 1, workRamSize, out) != workRamSize || fclose(out) != 0) {
        fprintf(stderr, "snes-oracle: cannot write %s\n", argv[2]);
        return ExitFailed;
    }
    /* The order matters: unload the game, shut the core down, and only then free the image, which
       the core may still be reading while the game is loaded. */
    retro_unload_game_call();
    retro_deinit_call();
    free(image);
    return ExitDone;
}
