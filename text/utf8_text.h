// The platform-free half of the text bridge: the two process-wide flags, the four
// pooled scratch buffers with their busy flags, the own UTF-8 codec, the release rule
// and the packing of string lists. Builds natively and for Windows.
// Invariant: a scratch buffer is lent to at most one holder, marked by its busy flag.
#pragma once

#include <cstdint>

#ifdef _WIN32
typedef wchar_t WideChar; // a UTF-16 unit, the platform's own type
#else
typedef char16_t WideChar;
#endif

constexpr uint32_t ScratchCapacity = 4096; // elements, the terminator included
constexpr uint32_t CodecGrowth = 1024;     // elements added per growth of the own codec

extern uint8_t UseWideCalls;    // 1: the W forms of platform calls; 0: the A forms
extern uint8_t HasUtf8CodePage; // 1: the platform converts code page 65001 itself

extern WideChar WideScratch[ScratchCapacity];
extern WideChar AnsiWideScratch[ScratchCapacity];
extern char Utf8Scratch[ScratchCapacity];
extern char AnsiScratch[ScratchCapacity];
extern uint8_t WideScratchBusy;
extern uint8_t AnsiWideScratchBusy;
extern uint8_t Utf8ScratchBusy;
extern uint8_t AnsiScratchBusy;

// Own codec; length (optional) counts elements with the terminator, written on success only.
WideChar* DecodeUtf8(const char* text, bool usePool, uint32_t* length);
char* EncodeUtf8(const WideChar* text, bool usePool, uint32_t* length);

// Lend a buffer of count elements: the scratch buffer, marked busy, when it is free and the
// elements fit; else a heap block, or null when there is none. ScratchOnly lends the scratch
// buffer or nothing. Give it back with the release below.
constexpr uint32_t ScratchOnly = 0;
WideChar* BorrowWide(WideChar* scratch, uint8_t& busy, uint32_t count);
char* BorrowNarrow(char* scratch, uint8_t& busy, uint32_t count);

// Give a result back: a scratch buffer clears its flag, anything else is freed.
void ReleaseWide(WideChar* result);
void ReleaseNarrow(char* result);

// Lists of strings packed into one string with 0x01 after each member (heap results).
char* PackMultiString(const char* list);
WideChar* PackMultiStringWide(const WideChar* list);
char* PackStringPair(const char* pair);
WideChar* PackStringPairWide(const WideChar* pair);
void UnpackMultiString(char* packed);
void UnpackMultiString(WideChar* packed);
