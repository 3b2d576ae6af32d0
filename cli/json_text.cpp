// JSON string output: escaping, UTF-8 validation with U+FFFD for ill-formed sequences and
// the carry-over of a character split between pieces. Touches only its writer and output.
#include "cli/json_text.h"

#include <cstring>

// Writes text as JSON strings through a small state machine over UTF-8. A string is one
// beginJsonString, any number of writeJsonBytes calls and one endJsonString on the same writer,
// which keeps an unfinished character between calls. ASCII goes out in runs or as escapes, while a
// multi-byte character is held back in pending until its last byte has arrived. The remaining
// functions build record keys and values on top of this.
static const char Replacement[] = "\\ufffd";
static const char HexDigits[] = "0123456789abcdef";

// lower and upper stay unset here: they are read only while needed is above zero, and
// startCharacter sets them together with it.
void beginJsonString(OutputBuffer& out, JsonStringWriter& writer) {
    writer.pendingCount = 0;
    writer.needed = 0;
    outputChar(out, '"');
}

static void writeEscapedAscii(OutputBuffer& out, uint8_t c) {
    switch (c) {
    case '"': outputBytes(out, "\\\"", 2); return;
    case '\\': outputBytes(out, "\\\\", 2); return;
    case '\b': outputBytes(out, "\\b", 2); return;
    case '\f': outputBytes(out, "\\f", 2); return;
    case '\n': outputBytes(out, "\\n", 2); return;
    case '\r': outputBytes(out, "\\r", 2); return;
    case '\t': outputBytes(out, "\\t", 2); return;
    }
    if (c < 0x20) {
        const char escape[6] = {'\\', 'u', '0', '0', HexDigits[c >> 4], HexDigits[c & 0xF]};
        outputBytes(out, escape, sizeof escape);
        return;
    }
    outputChar(out, static_cast<char>(c));
}

static bool needsEscape(uint8_t c) {
    return c < 0x20 || c == '"' || c == '\\';
}

// Starts a multi-byte character with its lead byte; false for a byte that starts none.
static bool startCharacter(JsonStringWriter& writer, uint8_t c) {
    uint32_t needed;
    uint8_t lower = 0x80, upper = 0xBF;
    // C0 and C1 could only start overlong forms, so they fall to the last branch with stray
    // continuation bytes and F5 to FF.
    if (c >= 0xC2 && c <= 0xDF) {
        needed = 1;
    } else if (c == 0xE0) {
        needed = 2; // no overlong forms
        lower = 0xA0;
    } else if (c == 0xED) {
        needed = 2; // no surrogates
        upper = 0x9F;
    } else if (c >= 0xE1 && c <= 0xEF) {
        needed = 2;
    } else if (c == 0xF0) {
        needed = 3;
        lower = 0x90;
    } else if (c >= 0xF1 && c <= 0xF3) {
        needed = 3;
    } else if (c == 0xF4) {
        needed = 3; // nothing above U+10FFFF
        upper = 0x8F;
    } else {
        return false;
    }
    writer.pending[0] = c;
    writer.pendingCount = 1;
    writer.needed = needed;
    writer.lower = lower;
    writer.upper = upper;
    return true;
}

void writeJsonBytes(OutputBuffer& out, JsonStringWriter& writer, const char* bytes, size_t count) {
    size_t i = 0;
    while (i < count) {
        const uint8_t c = static_cast<uint8_t>(bytes[i]);
        if (writer.needed > 0) {
            if (c >= writer.lower && c <= writer.upper) {
                writer.pending[writer.pendingCount++] = c;
                // Only the second byte of a character can have a narrowed range; later ones take
                // the full 80 to BF.
                writer.lower = 0x80;
                writer.upper = 0xBF;
                if (--writer.needed == 0) {
                    outputBytes(out, reinterpret_cast<const char*>(writer.pending),
                                writer.pendingCount);
                    writer.pendingCount = 0;
                }
                i++;
                continue;
            }
            // The character broke off: replace what came of it, then look at c afresh.
            outputText(out, Replacement);
            // i stays where it is, so c is read again as a possible start: E2 82 41 gives one
            // replacement and then A.
            writer.needed = 0;
            writer.pendingCount = 0;
            continue;
        }
        if (c < 0x80) {
            // A run of plain ASCII goes out in one piece.
            size_t run = i;
            while (run < count && static_cast<uint8_t>(bytes[run]) < 0x80 &&
                   !needsEscape(static_cast<uint8_t>(bytes[run])))
                run++;
            // An empty run means c itself needs an escape.
            if (run > i) {
                outputBytes(out, bytes + i, run - i);
                i = run;
            } else {
                writeEscapedAscii(out, c);
                i++;
            }
            continue;
        }
        // A valid lead byte writes nothing yet; if C3 ends one piece and A9 starts the next, both
        // go out together then.
        if (!startCharacter(writer, c))
            outputText(out, Replacement);
        i++;
    }
}

void endJsonString(OutputBuffer& out, JsonStringWriter& writer) {
    if (writer.needed > 0)
        outputText(out, Replacement); // the text ended inside a character
    writer.needed = 0;
    writer.pendingCount = 0;
    outputChar(out, '"');
}

void writeJsonString(OutputBuffer& out, const char* text) {
    JsonStringWriter writer;
    beginJsonString(out, writer);
    writeJsonBytes(out, writer, text, strlen(text));
    endJsonString(out, writer);
}

// The key goes out unescaped, so it must hold no quote, backslash or control character.
void writeJsonKey(OutputBuffer& out, const char* key) {
    outputBytes(out, ",\"", 2);
    outputText(out, key);
    outputBytes(out, "\":", 2);
}

void writeJsonStringOrNull(OutputBuffer& out, const char* text) {
    if (text == nullptr)
        outputText(out, "null");
    else
        writeJsonString(out, text);
}

void writeJsonNumberOrNull(OutputBuffer& out, bool known, uint64_t value) {
    if (known)
        outputDecimal(out, value);
    else
        outputText(out, "null");
}

// value is ignored when known is false.
void writeJsonBoolOrNull(OutputBuffer& out, bool known, bool value) {
    outputText(out, !known ? "null" : value ? "true" : "false");
}
