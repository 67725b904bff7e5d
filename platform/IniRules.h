#pragma once
// The line rules of INI text, for decoded text (QStringView) and for 8-bit
// bytes (QByteArrayView) alike:
// - an empty line or one that starts with ';' is a comment;
// - "[name]" (the whole line) starts section name;
// - otherwise the text before the first '=' (not at the line's start) is a
//   key, trimmed and out of its double quotes when it has at least three
//   characters with them; the rest, trimmed, is its value;
// - a value is read out of its double quotes (two characters or more).
// Bytes trim as the decoded text trims: every byte decodes to a character of
// its own, and of those above 0x7F only 0xA0 is a space.
// The settings file quotes its names and texts instead (IniQuoting::Escaped).

#include "platform/TextFile.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <cstring>
#include <type_traits>

inline bool IsIniSpace(char c)
{
    const unsigned char b = static_cast<unsigned char>(c);
    if (b > ' ')  // the usual byte: one test more at most
        return b == 0xA0;
    return b == ' ' || (b >= '\t' && b <= '\r');
}

// QStringView::trimmed inline: ASCII printable characters end the search at
// once, others are asked of QChar.
inline bool IsIniSpace(char16_t c)
{
    if (c > u' ' && c < 0x7F)
        return false;
    return QChar::isSpace(c);
}

inline QStringView IniTrimmed(QStringView s)
{
    const char16_t* b = s.utf16();
    const char16_t* e = b + s.size();
    while (b < e && IsIniSpace(*b))
        ++b;
    while (e > b && IsIniSpace(e[-1]))
        --e;
    return QStringView(b, e);
}

inline QByteArrayView IniTrimmed(QByteArrayView s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && IsIniSpace(s[b]))
        ++b;
    while (e > b && IsIniSpace(s[e - 1]))
        --e;
    return s.sliced(b, e - b);
}

template <class View>
bool IsIniQuoted(View s, qsizetype minLength = 2)
{
    return s.size() >= minLength && s.front() == u'"' && s.back() == u'"';
}

// Without the double quotes round it (at least minLength characters with them).
template <class View>
View IniUnquoted(View s, qsizetype minLength = 2)
{
    return IsIniQuoted(s, minLength) ? s.sliced(1, s.size() - 2) : s;
}

// A stored value as it is read: trimmed, out of its quotes.
template <class View>
View IniValue(View s)
{
    return IniUnquoted(IniTrimmed(s));
}

// The first c in s; -1 when there is none.
inline qsizetype IniFind(QStringView s, char c)
{
    const char16_t* hit = QtPrivate::qustrchr(s, char16_t(c));
    return hit == s.utf16() + s.size() ? -1 : hit - s.utf16();
}

inline qsizetype IniFind(QByteArrayView s, char c)
{
    const void* hit = s.isEmpty() ? nullptr : std::memchr(s.data(), c, size_t(s.size()));
    return hit ? static_cast<const char*>(hit) - s.data() : -1;
}

template <class View>
struct IniLine
{
    enum Kind { Comment, Section, Key, Other };
    Kind kind = Comment;
    View name;   // of the section, or the key (which may be empty)
    View value;  // of a key, trimmed, still in its quotes
    // Escaped quoting: name and value are what their quotes hold, escapes
    // still in (IniUnescaped), and number says the value is "dword:" and
    // the text of a number, which value holds.
    bool number = false;
};

template <class View>
bool IsIniComment(View line)
{
    return line.isEmpty() || line.front() == u';';
}

// Whether a line (not a comment) is a section line, and its name.
template <class View>
bool IniSectionLine(View line, View* name)
{
    if (line.front() != u'[' || line.back() != u']' || line.size() < 2)
        return false;
    *name = line.sliced(1, line.size() - 2);
    return true;
}

// Whether a line (neither a comment nor a section line) is a key line, and
// its key and value.
template <class View>
bool IniKeyLine(View line, View* key, View* value)
{
    const qsizetype eq = IniFind(line, '=');
    if (eq <= 0)
        return false;
    *key = IniUnquoted(IniTrimmed(line.first(eq)), 3);
    *value = IniTrimmed(line.sliced(eq + 1));
    return true;
}

template <class View>
IniLine<View> ClassifyIniLine(View line)
{
    IniLine<View> r;
    if (IsIniComment(line))
        r.kind = IniLine<View>::Comment;
    else if (IniSectionLine(line, &r.name))
        r.kind = IniLine<View>::Section;
    else if (IniKeyLine(line, &r.name, &r.value))
        r.kind = IniLine<View>::Key;
    else
        r.kind = IniLine<View>::Other;
    return r;
}

// How a use writes the names and texts of its lines.
enum class IniQuoting {
    // The rules above.
    Plain,
    // The line is trimmed first. "[" up to the last "]" starts a section; a
    // key line is a key in double quotes, "=", and a text in double quotes
    // or "dword:" and a number, with blanks around the "="; in quotes a
    // backslash escapes the character after it (\n, \r and \t a line
    // feed, a carriage return and a tab). Other lines are none of these.
    Escaped,
};

// Escaped quoting: the end of the quoted text that starts s (just past its
// closing quote); -1 when s starts no quoted text or it is not closed.
inline qsizetype IniQuotedEnd(QStringView s)
{
    if (s.isEmpty() || s.front() != u'"')
        return -1;
    for (qsizetype i = 1; i < s.size(); ++i) {
        if (s[i] == u'"')
            return i + 1;
        if (s[i] == u'\\' && i + 1 < s.size())
            ++i;
    }
    return -1;
}

// What quotes hold, escapes read.
inline QString IniUnescaped(QStringView quoted)
{
    QString out;
    out.reserve(quoted.size());
    for (qsizetype i = 0; i < quoted.size(); ++i) {
        QChar c = quoted[i];
        if (c == u'\\' && i + 1 < quoted.size()) {
            c = quoted[++i];
            if (c == u'n')
                c = u'\n';
            else if (c == u'r')
                c = u'\r';
            else if (c == u't')
                c = u'\t';
        }
        out += c;
    }
    return out;
}

inline IniLine<QStringView> ClassifyEscapedIniLine(QStringView raw)
{
    IniLine<QStringView> r;
    const QStringView line = IniTrimmed(raw);
    if (IsIniComment(line))
        return r;
    r.kind = IniLine<QStringView>::Other;
    if (line.front() == u'[') {
        const qsizetype close = line.lastIndexOf(u']');
        if (close >= 1) {
            r.kind = IniLine<QStringView>::Section;
            r.name = line.sliced(1, close - 1);
        }
        return r;
    }
    const qsizetype keyEnd = IniQuotedEnd(line);
    if (keyEnd < 0)
        return r;
    qsizetype at = keyEnd;
    while (at < line.size() && IsIniSpace(line[at].unicode()))
        ++at;
    if (at >= line.size() || line[at] != u'=')
        return r;
    ++at;
    while (at < line.size() && IsIniSpace(line[at].unicode()))
        ++at;
    const QStringView rest = line.sliced(at);
    if (rest.startsWith(u"dword:")) {
        r.number = true;
        r.value = rest.sliced(6);
    } else {
        const qsizetype valueEnd = IniQuotedEnd(rest);
        if (valueEnd < 0)
            return r;
        r.value = rest.sliced(1, valueEnd - 2);
    }
    r.kind = IniLine<QStringView>::Key;
    r.name = line.sliced(1, keyEnd - 2);
    return r;
}

// Calls f with each line of INI text as a use's quoting reads it.
template <class View, class F>
void ForEachIniLine(View text, IniQuoting quoting, F&& f)
{
    ForEachTextLine(text, [&](View line) {
        if constexpr (std::is_same_v<View, QStringView>) {
            if (quoting == IniQuoting::Escaped) {
                f(ClassifyEscapedIniLine(line));
                return;
            }
        }
        f(ClassifyIniLine(line));
    });
}

// A key written bare reads back as itself unless the reader would trim it,
// take off its quotes, or see a comment or a section line; such a key is
// written in quotes, which the reader takes off again.
inline bool IniKeyNeedsQuotes(QStringView key)
{
    return !key.isEmpty() && (key.front().isSpace() || key.back().isSpace() ||
                              key.front() == u';' || key.front() == u'[' || IsIniQuoted(key, 3));
}

// Appends a section line.
inline void AppendIniSection(QString* text, QStringView name)
{
    *text += u'[';
    *text += name;
    *text += u"]\n";
}

// Appends a key line: the key in quotes where it needs them, the value in
// quotes when quote is set.
inline void AppendIniKey(QString* text, QStringView key, QStringView value, bool quote = false)
{
    if (IniKeyNeedsQuotes(key)) {
        *text += u'"';
        *text += key;
        *text += u'"';
    } else {
        *text += key;
    }
    *text += quote ? QStringView(u"=\"") : QStringView(u"=");
    *text += value;
    *text += quote ? QStringView(u"\"\n") : QStringView(u"\n");
}
