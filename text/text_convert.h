// Conversions between UTF-8, UTF-16 and the ANSI code page through the platform
// (or the own codec when code page 65001 is missing). Windows only.
// Pooled results may be a scratch buffer; every result goes back through
// ReleaseWide or ReleaseNarrow right after the platform call it was made for.
#pragma once

#include "text/utf8_text.h"

WideChar* Utf8ToWide(const char* text);
char* WideToUtf8(const WideChar* text, uint32_t* length);
char* AnsiToUtf8(const char* text, uint32_t* length);
char* Utf8ToAnsi(const char* text);

WideChar* Utf8ToWideHeap(const char* text, uint32_t* length);
char* WideToUtf8Heap(const WideChar* text, uint32_t* length);
char* AnsiToUtf8Heap(const char* text, uint32_t* length);
char* Utf8ToAnsiHeap(const char* text, uint32_t* length);
