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

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <cstring>

inline bool IsIniSpace(char c)
{
    const unsigned char b = static_cast<unsigned char>(c);
    return b == ' ' || (b >= '\t' && b <= '\r') || b == 0xA0;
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
