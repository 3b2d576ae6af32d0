// JSON string output for zorvane-cli: escapes quotes, backslashes and control characters,
// passes well-formed UTF-8 through and writes U+FFFD for every ill-formed sequence, so the
// output is valid JSON whatever bytes the input held. Text may arrive in pieces; a
// character split between two pieces is carried over.
#pragma once

#include <cstddef>
#include <cstdint>

#include "cli/output_buffer.h"

struct JsonStringWriter {
    uint8_t pending[4]; // the bytes of an incomplete UTF-8 character so far
    uint32_t pendingCount;
    uint32_t needed; // continuation bytes still to come
    uint8_t lower;   // the range the next continuation byte must lie in
    uint8_t upper;
};

void beginJsonString(OutputBuffer& out, JsonStringWriter& writer);
void writeJsonBytes(OutputBuffer& out, JsonStringWriter& writer, const char* bytes, size_t count);
void endJsonString(OutputBuffer& out, JsonStringWriter& writer);

// A whole NUL-terminated text as one JSON string.
void writeJsonString(OutputBuffer& out, const char* text);

// The values of a record's keys, null where a value is absent, and a key after the first
// (`,"key":`). Every subcommand's JSON records are written with these.
void writeJsonKey(OutputBuffer& out, const char* key);
void writeJsonStringOrNull(OutputBuffer& out, const char* text); // null for a null text
void writeJsonNumberOrNull(OutputBuffer& out, bool known, uint64_t value);
void writeJsonBoolOrNull(OutputBuffer& out, bool known, bool value);

// A key and its value, for records written key by key.
inline void writeJsonStringField(OutputBuffer& out, const char* key, const char* text) {
    writeJsonKey(out, key);
    writeJsonStringOrNull(out, text);
}
inline void writeJsonNumberField(OutputBuffer& out, const char* key, bool known, uint64_t value) {
    writeJsonKey(out, key);
    writeJsonNumberOrNull(out, known, value);
}
inline void writeJsonBoolField(OutputBuffer& out, const char* key, bool known, bool value) {
    writeJsonKey(out, key);
    writeJsonBoolOrNull(out, known, value);
}
