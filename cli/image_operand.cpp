// Opening a FILE operand or "-" as a byte source. Touches the file it opens (for reading
// only) and standard input, through platform_io and the standard-input image.
#include "cli/image_operand.h"

#include <cstring>

#include "cli/platform_io.h"
#include "cli/standard_input_image.h"

static const char NotRegularReason[] = "not a regular file";

static OperandStatus failed(ImageOperand& image, OperandStatus status, const char* reason) {
    image.reason = reason;
    return status;
}

OperandStatus openImageOperand(const char* operand, ImageOperand& image) {
    image = ImageOperand{};
    if (strcmp(operand, StandardInputOperand) == 0) {
        // Held whole: the readers take bytes at any place, and a pipe cannot seek.
        const StandardInputImage& input = standardInputImage();
        if (input.result != StandardInputRead)
            return failed(image, OperandReadFailed, standardInputFailureReason(input));
        image.memory = RomMemoryImage{input.bytes, input.length};
        image.source = RomByteSource{input.length, readRomMemoryImage, &image.memory};
        return OperandOpened;
    }
    int error = 0;
    switch (openRegularFile(operand, &image.stream, &error)) {
    case Opened: break;
    case OpenFailed: return failed(image, OperandCannotOpen, strerror(error));
    case NotRegularFile: return failed(image, OperandCannotOpen, NotRegularReason);
    }
    if (!romStreamSource(image.stream, image.source)) {
        closeImageOperand(image);
        return failed(image, OperandCannotOpen, NotRegularReason);
    }
    return OperandOpened;
}

void closeImageOperand(ImageOperand& image) {
    if (image.stream != nullptr)
        fclose(image.stream);
    image.stream = nullptr;
}
