#pragma once
// How a text file ends its lines: a line feed of the text is written as
// CR LF, by every writer of 8-bit text files and page literals alike.

// Writes the bytes of one line end at d; the end of what was written.
constexpr char* PutLineEnd(char* d)
{
    *d++ = '\r';
    *d++ = '\n';
    return d;
}

// The most bytes one line end takes.
inline constexpr int kLineEndBytes = 2;
