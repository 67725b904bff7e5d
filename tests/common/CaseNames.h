#pragma once
// Readable names and printouts for the cases of parameterised tests.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <ostream>
#include <string>
#include <string_view>

// Writes text quoted, control and 8-bit bytes escaped, cut after max bytes.
inline void PrintCaseText(std::string_view text, std::ostream* os, size_t max = 40)
{
    *os << '"';
    for (size_t i = 0; i < text.size() && i < max; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        switch (c) {
        case '\n': *os << "\\n"; break;
        case '\r': *os << "\\r"; break;
        case '\t': *os << "\\t"; break;
        case '"': *os << "\\\""; break;
        case '\\': *os << "\\\\"; break;
        default:
            if (c < 0x20 || c >= 0x7f) {
                char hex[5];
                std::snprintf(hex, sizeof hex, "\\x%02X", c);
                *os << hex;
            } else {
                *os << static_cast<char>(c);
            }
        }
    }
    *os << (text.size() > max ? "\"..." : "\"");
}

// A test name from a fixture file name: its stem, other characters than
// letters and digits made underscores ("no_attrib.qkb" gives "no_attrib").
inline std::string FileCaseName(std::string_view file)
{
    const size_t slash = file.find_last_of('/');
    if (slash != std::string_view::npos)
        file.remove_prefix(slash + 1);
    const size_t dot = file.find_last_of('.');
    if (dot != std::string_view::npos && dot > 0)
        file = file.substr(0, dot);
    std::string name;
    for (const char ch : file)
        name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name.empty() ? std::string("_") : name;
}

// Name generator for cases that carry their fixture's file name in `file`.
struct NameFromFile
{
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const
    {
        return FileCaseName(info.param.file);
    }
};
