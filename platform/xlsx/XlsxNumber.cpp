/*
 * Prints a double with 15 significant digits in scientific form, then sets the decimal point by
 * hand from the digits and the exponent. Zero, infinities, NaN and whole numbers below 1e15 leave
 * early, so the digit work sees only finite, non-zero values. The sign is taken off before
 * printing and put back at the end.
 */
#include "platform/xlsx/XlsxNumber.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

QString WorkbookNumberText(double value)
{
    if (value == 0 || !std::isfinite(value))
        return value == 0 ? QStringLiteral("0") : QString();
    // A whole number of at most 15 digits is written as it is.
    if (std::fabs(value) < 1e15 && value == std::trunc(value))
        return QString::number(qint64(value));

    // d.dddddddddddddde±x: the 15 significant digits and the decimal exponent.
    char buf[40];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value),
                                   std::chars_format::scientific, 14);
    const std::string s(buf, res.ptr);
    const std::size_t e = s.find('e');
    std::string digits = s.substr(0, 1) + s.substr(2, e - 2);
    // The exponent is read after rounding, so it may be one higher than the value suggests:
    // 999999999999999.875 prints as 1.00000000000000e+15 and takes the "E+" branch, giving
    // "1E+15".
    const int exponent = std::atoi(s.c_str() + e + 1);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string out = value < 0 ? "-" : "";
    if (exponent >= -10 && exponent < 15) {
        if (exponent < 0) {
            // 0.07 arrives as digits "7" and exponent -2: one zero goes between the point and the
            // digits.
            out += "0." + std::string(std::size_t(-exponent - 1), '0') + digits;
        } else {
            const std::size_t whole = std::size_t(exponent) + 1;
            if (digits.size() <= whole) {
                out += digits + std::string(whole - digits.size(), '0');
            } else {
                out += digits.substr(0, whole) + "." + digits.substr(whole);
            }
        }
    } else {
        out += digits.substr(0, 1);
        if (digits.size() > 1)
            out += "." + digits.substr(1);
        const int a = std::abs(exponent);
        out += exponent < 0 ? "E-" : "E+";
        if (a < 10)
            out += '0';
        out += std::to_string(a);
    }
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}
