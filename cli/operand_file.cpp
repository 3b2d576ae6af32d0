// The FILE operand opener: regular files through the platform's opener (which refuses a
// FIFO, socket, device or directory before anything could wait on it) and standard input
// through its one whole-stream image. Touches the file it opens and standard input.
#include "cli/operand_file.h"

#include <cstring>

#include "cli/platform_io.h"
#include "cli/standard_input_image.h"

static const char NotRegularReason[] = "not a regular file";

bool isStandardInputOperand(const char* path) {
    return strcmp(path, StandardInputOperand) == 0;
}

bool openOperandFile(const char* path, OperandFile& file) {
    file = OperandFile{};
    if (isStandardInputOperand(path)) {
        const StandardInputImage& image = standardInputImage();
        if (image.result != StandardInputRead) {
            file.reason = standardInputFailureReason(image);
            return false;
        }
        file.memory = RomMemoryImage{image.bytes, image.length};
        file.source = RomByteSource{image.length, readRomMemoryImage, &file.memory};
        return true;
    }
    int error = 0;
    switch (openRegularFile(path, &file.stream, &error)) {
    case Opened: break;
    case OpenFailed: file.reason = strerror(error); return false;
    case NotRegularFile: file.reason = NotRegularReason; return false;
    }
    if (!romStreamSource(file.stream, file.source)) {
        file.reason = NotRegularReason;
        return false;
    }
    return true;
}

void closeOperandFile(OperandFile& file) {
    if (file.stream != nullptr)
        fclose(file.stream);
    file.stream = nullptr;
}
