// The start of a text on standard input: a UTF-8 byte-order mark (skipped by the readers,
// since editors on Windows write one) and the UTF-16 marks (Windows PowerShell 5.1 writes
// UTF-16 by default), which the readers refuse with one message.
#pragma once

#include <cstddef>

enum StreamStart {
    StartPlain,
    StartUtf8Mark, // EF BB BF: the text begins after it
    StartUtf16,    // FF FE or FE FF
};

constexpr size_t Utf8MarkLength = 3;

// The first read of a text: reads into buffer (at least Utf8MarkLength bytes of room) until
// its start is decided, that is until the bytes can begin no mark any more or the input
// ends. Returns the count read (negative on a read error) and sets start.
long readStreamStart(int fd, char* buffer, size_t size, StreamStart& start);

// One line on standard error for a UTF-16 text, saying how to convert it; returns the exit
// status of a failed read.
int refuseUtf16Input();
