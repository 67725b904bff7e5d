/*
 * Turns XML bytes into either a tree of XmlElement objects, read through CXmlNode, or a
 * CXmlOutline that keeps just the nodes along a wanted path. Both routes copy the text into a
 * buffer ended by zeros and run the same Parser over it. The parser takes tokens from next() and
 * alternates between a start-tag state and a content state until the input ends or an error stops
 * it. Names, texts and values are copied out of the buffer, so results outlive it. Encoding and
 * blank handling are file-wide settings read during a parse, so set them before it starts and
 * leave them alone until it returns.
 */
#include "import/xml/XmlNode.h"

#include "platform/TextFile.h"

#include <QFile>

#include <array>
#include <cstring>
#include <deque>

namespace {

// Characters of the current encoding: the length of the character each byte
// starts; byte 0 has length 0 (end of text).
using LengthTable = std::array<unsigned char, 256>;

// Builds the table for one encoding by starting with length 1 for every byte and then widening the
// ranges that begin a longer character. In UTF-8, 0xC3 gets 2 and 0xE2 gets 3, while a stray
// continuation byte such as 0x80 stays at 1, so malformed text still advances byte by byte.
LengthTable makeTable(int encoding)
{
    LengthTable t;
    t.fill(1);
    auto set = [&](int from, int to, int len) {
        for (int b = from; b <= to; ++b)
            t[b] = static_cast<unsigned char>(len);
    };
    switch (encoding) {
    case XmlEncodingUtf8:
        set(0xC2, 0xDF, 2);
        set(0xE0, 0xEF, 3);
        set(0xF0, 0xF4, 4);
        break;
    case XmlEncodingShiftJis:
        set(0x81, 0x9F, 2);
        set(0xE0, 0xEF, 2);
        break;
    case XmlEncodingGb2312:
        set(0xA1, 0xF7, 2);
        break;
    case XmlEncodingBig5:
    case XmlEncodingGbk:
        set(0x81, 0xFE, 2);
        break;
    default:
        break;
    }
    // Set last so that no range can override it: stepChar relies on length 0 to stop at the end of
    // the text.
    t[0] = 0;
    return t;
}

const LengthTable& tableFor(int encoding)
{
    // A function-local static, because g_lengths calls this function while the file's globals are
    // being initialised; the tables are then built on that first call.
    static const std::array<LengthTable, 7> tables = {
        makeTable(0), makeTable(1), makeTable(2), makeTable(3),
        makeTable(4), makeTable(5), makeTable(6)};
    // An encoding outside 1 to 6 falls back to table 1, so the index stays within the array.
    return tables[(encoding >= 1 && encoding <= 6) ? encoding : 1];
}

// Table of the current encoding, shared by all parses. It has to change together with
// g_settings.encoding, which is what SetEncoding does.
const LengthTable* g_lengths = &tableFor(XmlEncodingUtf8);

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Folds A to Z only, independent of locale; bytes above 127 come back unchanged, so they have to
// match exactly in name comparisons.
char lowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// The position after the character at p, never past a zero byte.
qsizetype stepChar(const char* s, qsizetype p)
{
    const int len = (*g_lengths)[static_cast<unsigned char>(s[p])];
    // No progress at a zero byte: a caller that loops must handle getting the same position back.
    if (len == 0)
        return p;
    // A character cut short by the end of the text ends at the zero byte. With 0xE2 followed
    // directly by the terminator, the step is 1 instead of 3.
    for (int k = 1; k < len; ++k)
        if (s[p + k] == 0)
            return p + k;
    return p + len;
}

// A section copied verbatim: between opening and closing, neither tags nor entities are
// interpreted.
struct Marker
{
    const char* opening;
    const char* closing;
};
// Openings are compared with case, so <PRE> starts a verbatim section while <pre> is an ordinary
// element. The position of an entry is what Token::marker stores.
const Marker kMarkers[] = {
    {"<![CDATA[", "]]>"},
    {"<!DOCTYPE", ">"},
    {"<!--", "-->"},
    {"<PRE>", "</PRE>"},
};
// Index of the DOCTYPE entry in kMarkers, whose end is found by its own rule in contentStep. It
// must follow if the entries are reordered.
constexpr int kDoctype = 1;

// A zero byte in s differs from any character of lit, so the comparison stops at the end of the
// text without reading beyond it.
bool startsWith(const char* s, qsizetype p, const char* lit)
{
    for (qsizetype i = 0; lit[i]; ++i)
        if (s[p + i] != lit[i])
            return false;
    return true;
}

// Quoted includes its quotes in the token range, and Section covers just the opening marker;
// contentStep looks for the section's end itself.
enum class Tok { End, Section, Quoted, ShortClose, EndTagStart, DeclStart, TagStart, Equals, TagClose, Text };

struct Token
{
    Tok kind = Tok::End;
    qsizetype start = 0;  // first byte of the token
    qsizetype end = 0;    // after the token
    int marker = -1;      // for Section
};

bool namesEqual(QByteArrayView a, QByteArrayView b);

// Ends a text token. A slash counts only when '>' follows, so an unquoted value such as a/b stays
// one token, while in b=1/> the value ends before the slash. Reading s[p + 1] is within the buffer
// because c is then not the terminator.
bool isSpecial(const char* s, qsizetype p)
{
    const char c = s[p];
    return c == 0 || isBlank(c) || c == '<' || c == '>' || c == '=' || (c == '/' && s[p + 1] == '>');
}

// What an outline parse keeps (see CXmlOutline): the root's counts, the
// nodes along the wanted path and their wanted attributes.
struct OutlineBuild
{
    // The two lists are borrowed from the caller of CXmlOutline::Parse and must live until the
    // parser has finished.
    const QList<QByteArray>* path = nullptr;
    const QList<QByteArray>* attributes = nullptr;
    std::vector<CXmlOutline::Node> nodes;
    // Attributes of one node lie next to each other, because a start tag is finished before a
    // child can open. A node therefore needs only firstAttr and attrCount to find them.
    std::vector<CXmlOutline::Attribute> attrs;
    std::vector<qsizetype> starts;  // where each node's name starts
    // The kept attribute values back to back, without separators; each attribute records its start
    // and length.
    QByteArray values;
    int rootChildren = 0;
    bool rootHasContent = false;  // a text or a section at the top level
    int firstChild = -1;          // node of the first top-level element
    int firstNamed = -1;          // node of the first top-level element named path[0]
};

// A parser for one pass over one text. In tree mode m_elements runs parallel to m_frames; in
// outline mode m_kept holds the nodes of the kept open elements, which form an unbroken run from
// the root. m_inStartTag selects which step function reads the next token, and m_textStart marks
// where content not yet stored begins.
class Parser
{
public:
    Parser(const char* s, qsizetype length, OutlineBuild* outline = nullptr)
        : m_s(s), m_length(length), m_outline(outline)
    {
        // -1 lies before every position, so the first nextOf call for each character does a real
        // search.
        m_next.fill(-1);
    }

    std::shared_ptr<XmlElement> run();

    int error = 0;
    qsizetype errorPos = 0;  // where a fatal error stopped, or where error 1 was found
    qsizetype stopPos = 0;   // where parsing ended

private:
    // One open element: where its name starts, times two, plus one for a
    // declaration. The root is -2. The state of a start tag and where the
    // pending text starts belong to the innermost element only.
    static qsizetype frameOf(qsizetype nameStart, bool declaration)
    {
        // Packs the position and the flag into one number: a declaration whose name starts at 2
        // becomes 5, and 5 / 2 gives back 2 while the low bit gives the flag.
        return nameStart * 2 + (declaration ? 1 : 0);
    }
    bool topIsDeclaration() const { return m_frames.back() >= 0 && (m_frames.back() & 1); }
    bool topIsRoot() const { return m_frames.size() == 1; }
    // The built element of the innermost open element (tree mode).
    XmlElement* topElement() const { return m_elements.back(); }
    // The kept node of the innermost open element, or -2 when it is not kept
    // (outline mode); the root is -1.
    int topNode() const
    {
        // Below an element that is not kept, nothing is kept, so equal sizes mean that the
        // innermost element itself is kept.
        return m_kept.size() == m_frames.size() ? m_kept.back() : -2;
    }

    Token next();
    qsizetype nextOf(char c, qsizetype from);
    bool nameMatches(qsizetype frame, qsizetype pos) const;
    bool nameIs(qsizetype from, qsizetype to, const QByteArray& name) const;

    bool startTagStep();
    bool contentStep();
    void openElement(qsizetype nameStart, qsizetype nameEnd, bool declaration);
    bool addText(qsizetype from, qsizetype to);
    bool replaceEntities(qsizetype from, qsizetype to, QByteArray* out);
    bool addAttribute(qsizetype nameFrom, qsizetype nameTo, qsizetype from, qsizetype to,
                      bool hasValue);
    void complete(XmlElement* e);
    void popToParent();
    // Ends the parse at once and replaces an earlier warning, since an error outranks error 1.
    // Callers set m_p to the offending place first when it differs from the read position.
    void fatal(int code)
    {
        error = code;
        errorPos = m_p;
        m_stop = true;
    }
    // Records the first warning only and lets parsing go on; later ones change neither the code
    // nor the position.
    void warn(qsizetype pos)
    {
        if (error == 0) {
            error = 1;
            errorPos = pos;
        }
    }

    const char* m_s;
    // Searches with memchr and memmem are bounded by this, while character loops stop at the zero
    // byte itself.
    qsizetype m_length;  // position of the first zero byte
    OutlineBuild* m_outline;  // null: build the whole tree
    qsizetype m_p = 0;
    bool m_stop = false;
    std::shared_ptr<XmlElement> m_root;
    std::deque<qsizetype> m_frames;      // open elements, the root first
    std::vector<XmlElement*> m_elements;  // tree mode: their elements
    std::vector<int> m_kept;              // outline mode: nodes of the kept open elements
    // The innermost element's start tag and pending text.
    bool m_inStartTag = false;
    qsizetype m_textStart = 0;
    qsizetype m_pendingFrom = 0;
    qsizetype m_pendingTo = 0;
    bool m_hasPendingName = false;
    bool m_awaitValue = false;
    std::array<qsizetype, 3> m_next;  // cached next '"', '\'' and '<'
};

// The first position at or after from holding c, or the end of the text.
// Positions only move forward, so a cached answer at or after from stands.
qsizetype Parser::nextOf(char c, qsizetype from)
{
    const int slot = c == '"' ? 0 : c == '\'' ? 1 : 2;
    qsizetype& cached = m_next[slot];
    // One search serves many calls: if the next '<' is at 500, each quote before it reuses that
    // answer. Without this, text full of quotes would be searched again from every quote. A
    // character that does not occur again is cached as m_length.
    if (cached < from) {
        const void* hit = std::memchr(m_s + from, c, size_t(m_length - from));
        cached = hit ? static_cast<const char*>(hit) - m_s : m_length;
    }
    return cached;
}

Token Parser::next()
{
    // Blanks before a token are skipped, yet content keeps them: addText receives the range from
    // m_textStart to the token's start, which spans these blanks.
    while (isBlank(m_s[m_p]))
        ++m_p;
    Token t;
    t.start = m_p;
    const char c = m_s[m_p];
    if (c == 0) {
        t.kind = Tok::End;
        t.end = m_p;
        return t;
    }
    // Tested before the plain markup below, because every marker begins with '<' and would
    // otherwise be read as a start tag.
    for (int i = 0; i < int(std::size(kMarkers)); ++i) {
        if (startsWith(m_s, m_p, kMarkers[i].opening)) {
            t.kind = Tok::Section;
            t.marker = i;
            m_p += qsizetype(std::strlen(kMarkers[i].opening));
            t.end = m_p;
            return t;
        }
    }
    if (c == '"' || c == '\'') {
        // A quoted token must close before the next '<'. In 'tis <b>it's</b> the second apostrophe
        // comes after a tag, so the first one is plain text and the tag is still seen.
        const qsizetype close = nextOf(c, m_p + 1);
        if (close < m_length && close < nextOf('<', m_p + 1)) {
            t.kind = Tok::Quoted;
            m_p = close + 1;
            t.end = m_p;
            return t;
        }
        // Not closed before markup: ordinary text that starts with the quote.
        qsizetype q = m_p + 1;
        while (!isSpecial(m_s, q))
            ++q;
        t.kind = Tok::Text;
        m_p = q;
        t.end = q;
        return t;
    }
    struct Fixed
    {
        const char* text;
        Tok kind;
    };
    // Order matters: "</" and "<?" have to be tried before "<", of which they are longer forms.
    static const Fixed fixed[] = {{"/>", Tok::ShortClose}, {"</", Tok::EndTagStart},
                                  {"<?", Tok::DeclStart},  {"<", Tok::TagStart},
                                  {"=", Tok::Equals},      {">", Tok::TagClose}};
    for (const Fixed& f : fixed) {
        if (startsWith(m_s, m_p, f.text)) {
            t.kind = f.kind;
            m_p += qsizetype(std::strlen(f.text));
            t.end = m_p;
            return t;
        }
    }
    qsizetype q = m_p;
    while (!isSpecial(m_s, q))
        ++q;
    t.kind = Tok::Text;
    m_p = q;
    t.end = q;
    return t;
}

// An element name matches markup when it equals the start of the markup's
// name and the character after it ends a name. The open element's name runs
// from its start to the first character that ends a name token.
bool Parser::nameMatches(qsizetype frame, qsizetype pos) const
{
    // The root's frame is -2 and has no name, so no end tag matches it.
    if (frame < 0)
        return false;
    const qsizetype start = frame / 2;
    qsizetype i = 0;
    for (; !isSpecial(m_s, start + i); ++i) {
        // The zero test keeps the comparison from running past the end of the text when the end
        // tag's name is shorter. Letters match without regard to ASCII case, so </B> closes <b>.
        if (m_s[pos + i] == 0 || lowerAscii(m_s[pos + i]) != lowerAscii(m_s[start + i]))
            return false;
    }
    // Rejects an end tag whose name merely begins with the open name: for an open <a>, the tag
    // </ab> has 'b' here and does not match.
    const char after = m_s[pos + i];
    return isBlank(after) || after == '/' || after == '<' || after == '=' || after == '>';
}

bool Parser::nameIs(qsizetype from, qsizetype to, const QByteArray& name) const
{
    return namesEqual(QByteArrayView(m_s + from, to - from), name);
}

// Copies the range to out with entities replaced, or just checks it when out is null, so both
// modes report the same entity errors. On failure it moves m_p to the bad place before calling
// fatal, which takes the error position from there. A '&' that starts no known entity is an error,
// not literal text.
bool Parser::replaceEntities(qsizetype from, qsizetype to, QByteArray* out)
{
    static const struct
    {
        const char* name;
        char value;
    } named[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    if (out) {
        out->clear();
        out->reserve(to - from);
    }
    qsizetype p = from;
    while (p < to) {
        if (m_s[p] != '&') {
            // Steps by whole characters so that a trailing byte of a longer character is not taken
            // for '&'. The limit keeps a character cut by the end of the range inside it, and the
            // next statement forces progress when stepChar stands still.
            const qsizetype after = std::min(stepChar(m_s, p), to);
            if (out)
                out->append(m_s + p, after - p);
            p = after == p ? p + 1 : after;
            continue;
        }
        bool done = false;
        for (const auto& e : named) {
            const qsizetype len = qsizetype(std::strlen(e.name));
            // The whole entity, semicolon included, has to fit in the range, so text after the
            // range cannot complete it.
            if (p + len > to)
                continue;
            qsizetype i = 0;
            // The text is folded to lower case, so &AMP; and &amp; both give '&'.
            while (i < len && lowerAscii(m_s[p + i]) == e.name[i])
                ++i;
            if (i == len) {
                if (out)
                    out->append(e.value);
                p += len;
                done = true;
                break;
            }
        }
        if (done)
            continue;
        if (p + 1 < to && m_s[p + 1] == '#') {
            qsizetype q = p + 2;
            const bool hex = q < to && (m_s[q] == 'x' || m_s[q] == 'X');
            if (hex)
                ++q;
            // Sums the digits in base 10 or 16: &#65; gives 6 * 10 + 5 = 65 and &#x41; gives 4 *
            // 16 + 1 = 65, both the byte 'A'.
            long value = 0;
            qsizetype digits = 0;
            bool big = false;
            while (q < to && m_s[q] != ';') {
                const char c = m_s[q];
                int d = -1;
                if (c >= '0' && c <= '9')
                    d = c - '0';
                else if (hex && c >= 'a' && c <= 'f')
                    d = c - 'a' + 10;
                else if (hex && c >= 'A' && c <= 'F')
                    d = c - 'A' + 10;
                if (d < 0) {
                    m_p = q;
                    fatal(12);
                    return false;
                }
                value = value * (hex ? 16 : 10) + d;
                // Holding the value at 256 prevents overflow however many digits follow, while big
                // remembers that it was too large. The loop still reads on to the ';', so a bad
                // digit later in the same reference gives error 12, not 13.
                if (value >= 256) {
                    big = true;
                    value = 256;
                }
                ++digits;
                ++q;
            }
            // Catches a reference with no ';' in the range, as in &#65, and one without digits, as
            // in &#;.
            if (q >= to || digits == 0) {
                m_p = std::min(q, to);
                fatal(12);
                return false;
            }
            if (big) {
                m_p = q;
                fatal(13);
                return false;
            }
            if (out)
                out->append(char(value));
            p = q + 1;
            continue;
        }
        m_p = p;
        fatal(12);
        return false;
    }
    return true;
}

// Adds the raw text of a range to the innermost element. It returns false only after a bad entity
// has stopped the parse; empty text, or blank text while trimming is on, counts as success and
// leaves no entry.
bool Parser::addText(qsizetype from, qsizetype to)
{
    const XmlParserSettings& set = CXmlNode::Settings();
    if (set.trimBlanks) {
        while (from < to && isBlank(m_s[from]))
            ++from;
        while (to > from && isBlank(m_s[to - 1]))
            --to;
        if (from == to)
            return true;
    }
    if (from >= to)
        return true;
    const qsizetype keep = m_p;
    if (m_outline) {
        // Checked, not kept.
        if (!replaceEntities(from, to, nullptr))
            return false;
        m_p = keep;
        // Runs after trimming, so a line break between top-level elements counts as content only
        // when trimBlanks is off. This mirrors the tree, where such a text would be stored at the
        // root.
        if (topIsRoot())
            m_outline->rootHasContent = true;
        return true;
    }
    QByteArray text;
    if (!replaceEntities(from, to, &text))
        return false;
    m_p = keep;
    XmlElement* e = topElement();
    const size_t n = e->order.size();
    // Joins text split by a comment: for ab<!--x-->cd the comment entry is removed and "cd" is
    // appended to "ab". The last two entries of order show that the latest section and the latest
    // text are the neighbours in question, so back() picks the right ones.
    if (set.mergeComments && n >= 2 && e->order[n - 1] % 4 == XmlElement::OrderSection &&
        e->order[n - 2] % 4 == XmlElement::OrderText &&
        e->sections.back().opening == "<!--") {
        e->sections.pop_back();
        e->order.pop_back();
        e->texts.back().append(text);
        return true;
    }
    // An order entry is the item's index in its own list times four plus its kind. It is computed
    // before the push, when the list size equals the new index.
    e->order.push_back(int(e->texts.size()) * 4 + XmlElement::OrderText);
    e->texts.push_back(std::move(text));
    return true;
}

bool Parser::addAttribute(qsizetype nameFrom, qsizetype nameTo, qsizetype from, qsizetype to,
                          bool hasValue)
{
    // In a declaration an unquoted last value runs into the closing mark: in <?x a=1?> the token
    // is "1?", and the value kept is "1".
    if (hasValue && topIsDeclaration() && to > from && m_s[to - 1] == '?')
        --to;
    const qsizetype keep = m_p;
    if (m_outline) {
        // Only the first attribute of each wanted name of a kept element.
        const int node = topNode();
        int which = -1;
        if (node >= 0) {
            const QList<QByteArray>& wanted = *m_outline->attributes;
            for (int i = 0; i < wanted.size() && which < 0; ++i)
                if (nameIs(nameFrom, nameTo, wanted[i]))
                    which = i;
            // A wanted name already stored for this node is dropped again, so the first of two
            // equal attributes wins, as it does in FindAttribute.
            const CXmlOutline::Node& n = m_outline->nodes[size_t(node)];
            for (int k = 0; k < n.attrCount && which >= 0; ++k)
                if (m_outline->attrs[size_t(n.firstAttr + k)].which == which)
                    which = -1;
        }
        // Skipped attributes still have their entities checked, so the outline fails on the same
        // bad values as the tree.
        if (which < 0) {
            if (hasValue && !replaceEntities(from, to, nullptr))
                return false;
            m_p = keep;
            return true;
        }
        CXmlOutline::Attribute a;
        a.which = which;
        a.hasValue = hasValue;
        if (hasValue) {
            QByteArray value;
            if (!replaceEntities(from, to, &value))
                return false;
            a.start = m_outline->values.size();
            a.length = value.size();
            m_outline->values.append(value);
        }
        m_p = keep;
        m_outline->attrs.push_back(a);
        ++m_outline->nodes[size_t(node)].attrCount;
        return true;
    }
    XmlAttribute a;
    a.name = QByteArray(m_s + nameFrom, nameTo - nameFrom);
    a.hasValue = hasValue;
    if (hasValue) {
        if (!replaceEntities(from, to, &a.value))
            return false;
        m_p = keep;
    }
    topElement()->attributes.push_back(std::move(a));
    return true;
}

// Gives back spare capacity once an element's content is final; elements still open at the end of
// the input get the same treatment in run().
void Parser::complete(XmlElement* e)
{
    e->children.shrink_to_fit();
    e->texts.shrink_to_fit();
    e->sections.shrink_to_fit();
    e->attributes.shrink_to_fit();
    e->order.shrink_to_fit();
}

// Closes the top element and goes on with its parent's content.
void Parser::popToParent()
{
    if (!m_outline) {
        complete(m_elements.back());
        m_elements.pop_back();
    } else if (m_kept.size() == m_frames.size()) {
        m_kept.pop_back();
    }
    m_frames.pop_back();
    m_inStartTag = false;
    // The parent's next text begins right after the tag just read; otherwise the closed child's
    // markup would be stored as text.
    m_textStart = m_p;
}

// Pushes a new innermost element and switches to the start-tag state. In outline mode the level
// decides what is kept: 0 or more is a position in the path, -1 is a first top-level element of
// another name, and -2 is dropped. With the path A, B, the text <x><A><B/><B/></A></x> gives x -1,
// A 0 and both B 1.
void Parser::openElement(qsizetype nameStart, qsizetype nameEnd, bool declaration)
{
    if (!m_outline) {
        XmlElement* parent = m_elements.back();
        auto child = std::make_shared<XmlElement>();
        child->name = QByteArray(m_s + nameStart, nameEnd - nameStart);
        child->declaration = declaration;
        child->parent = parent;
        parent->order.push_back(int(parent->children.size()) * 4 + XmlElement::OrderChild);
        m_elements.push_back(child.get());
        parent->children.push_back(std::move(child));
    } else {
        OutlineBuild& o = *m_outline;
        const QList<QByteArray>& path = *o.path;
        const int parent = topNode();
        int level = -2;  // not kept
        if (topIsRoot()) {
            ++o.rootChildren;
            const bool named = nameIs(nameStart, nameEnd, path[0]);
            // The first top-level element may hold the first element; the
            // first one of that name may be it.
            if (named && o.firstNamed < 0)
                level = 0;
            else if (o.rootChildren == 1)
                level = -1;
        } else if (parent >= 0) {
            // Under a level -1 node just the first child named path[0] is kept. Further down,
            // every child with the next name of the path is kept, and a node at the path's end
            // keeps no children.
            const CXmlOutline::Node& p = o.nodes[size_t(parent)];
            if (p.level == -1) {
                if (!p.hasNamedChild && nameIs(nameStart, nameEnd, path[0]))
                    level = 0;
            } else if (p.level + 1 < path.size() &&
                       nameIs(nameStart, nameEnd, path[p.level + 1])) {
                level = p.level + 1;
            }
        }
        if (level >= -1) {
            CXmlOutline::Node n;
            n.parent = parent;
            n.level = level;
            // Where this node's attributes will begin; addAttribute appends them from here while
            // the start tag is open.
            n.firstAttr = int(o.attrs.size());
            const int index = int(o.nodes.size());
            if (topIsRoot()) {
                if (o.rootChildren == 1)
                    o.firstChild = index;
                if (level == 0)
                    o.firstNamed = index;
            } else if (level == 0) {
                o.nodes[size_t(parent)].hasNamedChild = true;
            }
            o.nodes.push_back(n);
            o.starts.push_back(nameStart);
            m_kept.push_back(index);
        }
    }
    m_frames.push_back(frameOf(nameStart, declaration));
    m_inStartTag = true;
    // A start tag ended by "/>" can leave its last name marked as pending, so the flags are
    // cleared for the new element.
    m_hasPendingName = false;
    m_awaitValue = false;
}

// Handles one token inside a start tag. A name is held back until the next token shows whether a
// value follows: in <a b c=1>, reading c stores b without a value, then '=' and 1 complete c. A
// token that does not fit the state ends in error 8.
bool Parser::startTagStep()
{
    const Token t = next();
    switch (t.kind) {
    case Tok::Text:
        if (m_awaitValue) {
            m_awaitValue = false;
            m_hasPendingName = false;
            return addAttribute(m_pendingFrom, m_pendingTo, t.start, t.end, true);
        }
        if (m_hasPendingName && !addAttribute(m_pendingFrom, m_pendingTo, 0, 0, false))
            return false;
        m_pendingFrom = t.start;
        m_pendingTo = t.end;
        m_hasPendingName = true;
        return true;
    case Tok::Quoted:
        if (!m_awaitValue)
            break;
        m_awaitValue = false;
        m_hasPendingName = false;
        // Drops the two quotes from the token's range; the blanks inside them stay part of the
        // value.
        return addAttribute(m_pendingFrom, m_pendingTo, t.start + 1, t.end - 1, true);
    case Tok::Equals:
        if (!m_hasPendingName || m_awaitValue)
            break;
        m_awaitValue = true;
        return true;
    case Tok::ShortClose:
        if (m_awaitValue)
            break;
        if (m_hasPendingName && !addAttribute(m_pendingFrom, m_pendingTo, 0, 0, false))
            return false;
        popToParent();
        return true;
    case Tok::TagClose: {
        if (m_awaitValue)
            break;
        bool question = false;
        if (m_hasPendingName) {
            // In <?xml version="1.0"?> the final mark is read as a name of its own. Cutting it off
            // leaves an empty name, which is not stored, but question records that the declaration
            // was closed.
            qsizetype nameTo = m_pendingTo;
            if (topIsDeclaration() && m_s[nameTo - 1] == '?') {
                --nameTo;
                question = true;
            }
            if (nameTo > m_pendingFrom && !addAttribute(m_pendingFrom, nameTo, 0, 0, false))
                return false;
            m_hasPendingName = false;
        }
        // "?>" closes a declaration only below the top level: a leading XML
        // declaration encloses the rest of the document.
        if (topIsDeclaration() && question && m_frames.size() > 2) {
            popToParent();
            return true;
        }
        m_inStartTag = false;
        m_textStart = m_p;
        return true;
    }
    case Tok::End:
        return false;  // handled by the caller
    default:
        break;
    }
    fatal(8);
    return false;
}

// Handles one token of an element's content. Text is not collected token by token: it is cut from
// the buffer between m_textStart and the next markup, so tokens with no meaning here are simply
// passed over.
bool Parser::contentStep()
{
    const Token t = next();
    switch (t.kind) {
    case Tok::TagStart:
    case Tok::DeclStart: {
        // The text before the tag belongs to the element that is open now, so it has to be stored
        // before openElement changes the innermost one.
        if (!addText(m_textStart, t.start))
            return false;
        const Token name = next();
        if (name.kind != Tok::Text) {
            fatal(4);
            return false;
        }
        openElement(name.start, name.end, t.kind == Tok::DeclStart);
        return true;
    }
    case Tok::EndTagStart: {
        if (!addText(m_textStart, t.start))
            return false;
        const Token name = next();
        if (name.kind != Tok::Text || next().kind != Tok::TagClose) {
            fatal(5);
            return false;
        }
        if (topIsRoot()) {
            warn(m_p);
            // An end tag with nothing open stops the parse with a warning; what was read before it
            // is kept and what follows is ignored.
            m_stop = true;
            return false;
        }
        if (nameMatches(m_frames.back(), name.start)) {
            popToParent();
            return true;
        }
        // An end tag of an element further up: close up to it.
        warn(m_p);
        // For <a><b>x</a> the open b does not match, so it is closed with a warning; the loop then
        // closes a and parsing goes on. If no open element has the name, everything gets closed
        // and error 6 replaces the warning.
        popToParent();
        for (;;) {
            if (topIsRoot()) {
                fatal(6);
                return false;
            }
            const bool matches = nameMatches(m_frames.back(), name.start);
            popToParent();
            if (matches)
                return true;
        }
    }
    case Tok::Section: {
        if (!addText(m_textStart, t.start))
            return false;
        const Marker& m = kMarkers[t.marker];
        qsizetype contentEnd = -1;
        qsizetype after = -1;
        QByteArray closing;
        // A DOCTYPE without an internal subset ends at its first '>'. When a '<' comes first,
        // there are nested declarations with their own '>', so the end is the first "]>" after it,
        // as in <!DOCTYPE a [<!ELEMENT a ANY>]>.
        if (t.marker == kDoctype) {
            qsizetype q = m_p;
            while (m_s[q] != 0 && m_s[q] != '<' && m_s[q] != '>')
                ++q;
            if (m_s[q] == '>') {
                contentEnd = q;
                after = q + 1;
                closing = ">";
            } else if (m_s[q] == '<') {
                const char* hit = static_cast<const char*>(
                    memmem(m_s + q, size_t(m_length - q), "]>", 2));
                if (hit) {
                    contentEnd = hit - m_s;
                    after = contentEnd + 2;
                    closing = "]>";
                }
            }
        } else {
            const size_t len = std::strlen(m.closing);
            const char* hit =
                static_cast<const char*>(memmem(m_s + m_p, size_t(m_length - m_p), m.closing, len));
            if (hit) {
                contentEnd = hit - m_s;
                after = contentEnd + qsizetype(len);
                closing = m.closing;
            }
        }
        // Without a closing marker, the extent of the section is unknown, so the parse stops with
        // error 7.
        if (contentEnd < 0) {
            fatal(7);
            return false;
        }
        if (m_outline) {
            if (topIsRoot())
                m_outline->rootHasContent = true;
        } else {
            XmlElement* e = topElement();
            XmlClearSection sec;
            sec.content = QByteArray(m_s + m_p, contentEnd - m_p);
            sec.opening = m.opening;
            sec.closing = closing;
            e->order.push_back(int(e->sections.size()) * 4 + XmlElement::OrderSection);
            e->sections.push_back(std::move(sec));
        }
        // Jumps over the content to after the closing marker, so nothing inside the section is
        // read as markup.
        m_p = after;
        m_textStart = m_p;
        return true;
    }
    case Tok::End:
        addText(m_textStart, t.start);
        return false;  // the caller closes what is open
    default:
        return true;  // part of the text
    }
}

// Runs the steps until one of them fails or stops the parse, then returns the root, which stands
// above the top-level elements and has no name. In outline mode that root stays empty and the
// results are in the OutlineBuild.
std::shared_ptr<XmlElement> Parser::run()
{
    m_root = std::make_shared<XmlElement>();
    m_frames.push_back(-2);
    if (m_outline)
        m_kept.push_back(-1);
    else
        m_elements.push_back(m_root.get());
    while (!m_stop && !m_frames.empty()) {
        const bool go = m_inStartTag ? startTagStep() : contentStep();
        if (go || m_stop)
            continue;
        // End of input (its pending text already added in content).
        while (!m_frames.empty()) {
            if (topIsRoot())
                break;
            // A leading XML declaration normally stays open to the end, so declarations are closed
            // without complaint. The first ordinary element found still open gives warning 1
            // instead.
            if (!topIsDeclaration()) {
                warn(m_p);
                break;
            }
            popToParent();
        }
        m_stop = true;
    }
    stopPos = m_p;
    for (XmlElement* e : m_elements)
        complete(e);
    return m_root;
}

XmlParserSettings g_settings;

void lineAndColumn(const char* s, qsizetype pos, XmlParseResult* r)
{
    int line = 1;
    int column = 1;
    qsizetype p = 0;
    while (p < pos && s[p] != 0) {
        if (s[p] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
        const qsizetype q = stepChar(s, p);
        p = q > p ? q : p + 1;
    }
    r->line = line;
    r->column = column;
}

// The operating system's test for 16-bit text, in our own terms: a
// little-endian byte-order mark, or mostly characters below 256 with no
// character whose low byte is 0.
bool looksLike16Bit(QByteArrayView b)
{
    if (b.size() < 2)
        return false;
    const auto u = [&](qsizetype i) { return static_cast<unsigned char>(b[i]); };
    if (u(0) == 0xFF && u(1) == 0xFE)
        return true;
    if (b.size() % 2 != 0)
        return false;
    // Samples at most the first 256 units. More than half of them must have a zero high byte:
    // "<a>" as 16-bit text has 3 of 3, and 6 > 3 passes, while ordinary 8-bit text has no zero
    // bytes and fails.
    const qsizetype units = std::min<qsizetype>(b.size() / 2, 256);
    qsizetype highZero = 0;
    for (qsizetype i = 0; i < units; ++i) {
        if (u(2 * i) == 0)
            return false;
        if (u(2 * i + 1) == 0)
            ++highZero;
    }
    return highZero * 2 > units;
}

// The caller's result (or local when none), emptied.
XmlParseResult& freshResult(XmlParseResult* result, XmlParseResult& local)
{
    // Callers may pass no result; the parse functions can then still write to r without testing
    // for null.
    XmlParseResult& r = result ? *result : local;
    r = XmlParseResult();
    return r;
}

bool namesEqual(QByteArrayView a, QByteArrayView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i]))
            return false;
    return true;
}

}  // namespace

// Frees the subtree with a list instead of recursion, so a very deep document cannot exhaust the
// stack.
XmlElement::~XmlElement()
{
    std::vector<std::shared_ptr<XmlElement>> pending = std::move(children);
    while (!pending.empty()) {
        std::shared_ptr<XmlElement> e = std::move(pending.back());
        pending.pop_back();
        // Someone may still hold this element through a CXmlNode; clearing the link keeps it from
        // pointing to a parent that is gone.
        e->parent = nullptr;
        // An element held elsewhere keeps its children, so that part of the tree stays usable
        // after the rest is freed.
        if (e.use_count() == 1) {
            // The last reference: take its children so freeing it does not recurse.
            for (auto& c : e->children)
                pending.push_back(std::move(c));
            e->children.clear();
        }
    }
}

bool XmlNamesEqual(QByteArrayView a, QByteArrayView b)
{
    return namesEqual(a, b);
}

QString XmlToString(const QByteArray& text)
{
    // Bytes that are not valid UTF-8 go to DecodeAnsi even under the UTF-8 setting, as does text
    // under any other encoding.
    if (g_settings.encoding == XmlEncodingUtf8 && text.isValidUtf8())
        return QString::fromUtf8(text);
    return DecodeAnsi(text);
}

XmlParserSettings& CXmlNode::Settings()
{
    return g_settings;
}

void CXmlNode::SetEncoding(int encoding)
{
    // Values outside 1 to 6 are ignored and the current encoding stays in force.
    if (encoding < 1 || encoding > 6)
        return;
    g_settings.encoding = encoding;
    // The parser reads g_lengths, not the setting, so assigning encoding through Settings() alone
    // would leave character lengths as they were.
    g_lengths = &tableFor(encoding);
}

QByteArray CXmlNode::GetErrorText(int code)
{
    // Indexed by error code, so the order must agree with the numbers given to fatal() and stored
    // in XmlParseResult::error.
    static const char* const texts[] = {
        "No error",
        "Warning: Unmatched end tag",
        "Warning: No XML tag found",
        "Error: No XML data",
        "Error: Missing start tag name",
        "Error: Missing end tag name",
        "Error: Unmatched end tag",
        "Error: Unmatched clear tag end",
        "Error: Unexpected token found",
        "Error: No elements found",
        "Error: File not found",
        "Error: First Tag not found",
        "Error: Unknown character entity",
        "Error: Character code above 255 is forbidden in MultiByte char mode.",
        "Error: unable to convert between WideChar and MultiByte chars",
        "Error: unable to open file for writing",
        "Error: cannot write into file",
        "Warning: Base64-string length is not a multiple of 4",
        "Error: Base64-string contains an illegal character",
        "Warning: Base64-string is truncated",
        "Error: Base64 decode output buffer is too small",
    };
    if (code < 0 || code >= int(std::size(texts)))
        return QByteArrayLiteral("Unknown");
    return QByteArray(texts[code]);
}

CXmlNode CXmlNode::ParseFile(const QString& path, const QByteArray& firstElement,
                             XmlParseResult* result)
{
    XmlParseResult local;
    XmlParseResult& r = freshResult(result, local);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        r.error = 10;
        return CXmlNode();
    }
    const QByteArray bytes = f.readAll();
    // readAll returns its bytes without a status, so a read that broke off is detected here and
    // reported like a file that could not be opened.
    if (f.error() != QFileDevice::NoError) {
        r.error = 10;
        return CXmlNode();
    }
    return ParseBytes(bytes, firstElement, &r);
}

namespace {

// The 8-bit text of a file's bytes: 16-bit text narrowed into *narrow, a
// UTF-8 byte-order mark dropped.
QByteArrayView fileText(QByteArrayView bytes, QByteArray* narrow)
{
    const auto u = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    if (g_settings.guess16Bit && looksLike16Bit(bytes)) {
        qsizetype skip = 0;
        if ((u(0) == 0xFF && u(1) == 0xFE) || (u(0) == 0xEF && u(1) == 0xFF))
            skip = 2;
        // Two bytes make a unit, low byte first. An odd byte at the end is left out: 7 bytes with
        // a 2-byte mark give 5 / 2 = 2 units.
        const qsizetype units = (bytes.size() - skip) / 2;
        QString wide(units, Qt::Uninitialized);
        for (qsizetype i = 0; i < units; ++i)
            wide[i] = QChar(char16_t(u(skip + 2 * i) | (u(skip + 2 * i + 1) << 8)));
        *narrow = g_settings.encoding == XmlEncodingUtf8 ? wide.toUtf8() : EncodeAnsi(wide);
        return QByteArrayView(narrow->constData(), narrow->size());
    }
    if (bytes.size() >= 3 && u(0) == 0xEF && u(1) == 0xBB && u(2) == 0xBF)
        bytes = bytes.sliced(3);
    return QByteArrayView(bytes.data(), bytes.size());
}

}  // namespace

CXmlNode CXmlNode::ParseBytes(QByteArrayView bytes, const QByteArray& firstElement,
                              XmlParseResult* result)
{
    XmlParseResult local;
    XmlParseResult& r = freshResult(result, local);
    if (bytes.isEmpty()) {
        r.error = 3;
        return CXmlNode();
    }
    // Declared here because the view from fileText may point into it; ParseText makes its own copy
    // before this goes away.
    QByteArray narrow;
    return ParseText(fileText(bytes, &narrow), firstElement, &r);
}

CXmlOutline CXmlOutline::Parse(QByteArrayView bytes, const QList<QByteArray>& path,
                               const QList<QByteArray>& attributes, XmlParseResult* result)
{
    XmlParseResult local;
    XmlParseResult& r = freshResult(result, local);
    CXmlOutline out;
    if (bytes.isEmpty() || path.isEmpty()) {
        r.error = 3;
        return out;
    }
    // As ParseText: the parser reads up to the first zero byte; four zeros
    // guard the end.
    QByteArray buffer;
    {
        QByteArray narrow;
        const QByteArrayView text = fileText(bytes, &narrow);
        buffer.reserve(text.size() + 4);
        buffer.append(text.data(), text.size());
    }
    buffer.append(4, '\0');
    const char* s = buffer.constData();
    const qsizetype length = qsizetype(std::strlen(s));

    OutlineBuild build;
    build.path = &path;
    build.attributes = &attributes;
    Parser parser(s, length, &build);
    parser.run();
    r.error = parser.error;
    // Overrides whatever the parser reported when no element was opened. As top then stays below
    // 0, the caller finally sees error 11.
    if (build.rootChildren == 0)
        r.error = 2;
    // A lone top element without text beside it is the top node.
    const bool lone = build.rootChildren == 1 && !build.rootHasContent;
    if (r.error != 0 && r.error != 1 && r.error != 2) {
        lineAndColumn(s, parser.errorPos, &r);
        return out;
    }
    int top = -1;
    // Follows ParseText's rule for a lone top element: it is the answer if it has the wanted name,
    // otherwise its first child of that name is. A document inside its XML declaration takes the
    // second way. With several top elements or text beside them, the first one with the name is
    // used.
    if (lone && build.firstChild >= 0) {
        const Node& only = build.nodes[size_t(build.firstChild)];
        if (only.level == 0) {
            top = build.firstChild;
        } else {
            for (size_t i = size_t(build.firstChild) + 1; i < build.nodes.size() && top < 0; ++i)
                if (build.nodes[i].parent == build.firstChild && build.nodes[i].level == 0)
                    top = int(i);
        }
    } else {
        top = build.firstNamed;
    }
    if (top < 0) {
        r.error = 11;
        r.line = r.column = 0;
        return out;
    }
    if (r.error != 0)
        lineAndColumn(s, r.error == 1 ? parser.errorPos : parser.stopPos, &r);
    // Each node's line, in one pass: nodes are in document order.
    int line = 1;
    // Carrying line and position from node to node means that each part of the buffer is searched
    // once. This works because the starts increase.
    qsizetype at = 0;
    for (size_t i = 0; i < build.nodes.size(); ++i) {
        const qsizetype start = build.starts[i];
        while (at < start) {
            const void* hit = std::memchr(s + at, '\n', size_t(start - at));
            if (!hit)
                break;
            ++line;
            at = static_cast<const char*>(hit) - s + 1;
        }
        at = std::max(at, start);
        build.nodes[i].line = line;
    }
    out.m_top = top;
    out.m_nodes = std::move(build.nodes);
    out.m_attrs = std::move(build.attrs);
    out.m_values = std::move(build.values);
    out.m_nodes.shrink_to_fit();
    out.m_attrs.shrink_to_fit();
    out.m_values.squeeze();
    return out;
}

// Finds a kept attribute by its index in the list given to Parse. It returns null, leaving *length
// alone, for a node out of range, an absent attribute or one without a value. The bytes are
// borrowed from the outline, and the next value may follow directly, so use the length rather than
// looking for a terminator.
const char* CXmlOutline::Value(int node, int which, qsizetype* length) const
{
    if (node < 0 || size_t(node) >= m_nodes.size())
        return nullptr;
    const Node& n = m_nodes[size_t(node)];
    for (int k = 0; k < n.attrCount; ++k) {
        const Attribute& a = m_attrs[size_t(n.firstAttr + k)];
        if (a.which != which)
            continue;
        if (!a.hasValue)
            return nullptr;
        *length = a.length;
        return m_values.constData() + a.start;
    }
    return nullptr;
}

qsizetype CXmlOutline::KeptBytes() const
{
    // Counts capacity rather than size, which is the memory actually reserved for nodes,
    // attributes and values.
    return qsizetype(m_nodes.capacity() * sizeof(Node) + m_attrs.capacity() * sizeof(Attribute)) +
           m_values.capacity();
}

CXmlNode CXmlNode::ParseText(QByteArrayView text, const QByteArray& firstElement,
                             XmlParseResult* result)
{
    XmlParseResult local;
    XmlParseResult& r = freshResult(result, local);
    // Only a null view is refused here; text that is empty but not null is parsed and ends as
    // error 2.
    if (text.isNull()) {
        r.error = 9;
        return CXmlNode();
    }
    // The parser reads up to the first zero byte; four zeros guard the end.
    QByteArray buffer(text.data(), text.size());
    buffer.append(4, '\0');
    const char* s = buffer.constData();
    const qsizetype length = qsizetype(std::strlen(s));

    Parser parser(s, length);
    std::shared_ptr<XmlElement> root = parser.run();
    r.error = parser.error;
    // No element at the top gives error 2 in place of the parser's own code. It is not treated as
    // fatal, so without a firstElement the caller gets a node for the bare root.
    if (root->children.empty())
        r.error = 2;
    // A single top element with nothing beside it is returned directly. Otherwise the nameless
    // root is returned, so that no sibling, text or section is lost.
    if (root->children.size() == 1 && root->texts.empty() && root->sections.empty() &&
        root->attributes.empty()) {
        std::shared_ptr<XmlElement> only = root->children.front();
        root->order.clear();
        root.reset();  // clears the child's parent link
        root = std::move(only);
    }
    if (r.error != 0 && r.error != 1 && r.error != 2) {
        lineAndColumn(s, parser.errorPos, &r);
        return CXmlNode();
    }
    CXmlNode node(root);
    if (!firstElement.isEmpty()) {
        // The wanted element may be the top node itself or its first child of that name, which
        // covers a document enclosed by its XML declaration. It is not searched for any deeper.
        if (!namesEqual(root->name, firstElement)) {
            node = node.GetChildNode(firstElement, 0);
            if (node.IsEmpty()) {
                r.error = 11;
                r.line = r.column = 0;
                return CXmlNode();
            }
        }
    }
    // A warning is located where it was found; error 2 has no such place, so the position where
    // parsing ended is given.
    if (r.error != 0)
        lineAndColumn(s, r.error == 1 ? parser.errorPos : parser.stopPos, &r);
    return node;
}

CXmlNode CXmlNode::GetChildNode(QByteArrayView name, int index) const
{
    if (!m_element)
        return CXmlNode();
    // -1 asks for the last child of that name, found from the back. Other indexes count matches
    // from 0, and one with no match gives an empty node.
    if (index == -1) {
        for (auto it = m_element->children.rbegin(); it != m_element->children.rend(); ++it)
            if (namesEqual((*it)->name, name))
                return CXmlNode(*it);
        return CXmlNode();
    }
    int seen = 0;
    for (const auto& c : m_element->children) {
        if (namesEqual(c->name, name)) {
            if (seen == index)
                return CXmlNode(c);
            ++seen;
        }
    }
    return CXmlNode();
}

int CXmlNode::CountChildNodes(QByteArrayView name) const
{
    if (!m_element)
        return 0;
    int n = 0;
    for (const auto& c : m_element->children)
        if (namesEqual(c->name, name))
            ++n;
    return n;
}

std::vector<CXmlNode> CXmlNode::ChildNodes(QByteArrayView name) const
{
    std::vector<CXmlNode> out;
    if (!m_element)
        return out;
    for (const auto& c : m_element->children)
        if (namesEqual(c->name, name))
            out.emplace_back(c);
    return out;
}

const QByteArray* CXmlNode::FindAttribute(QByteArrayView name) const
{
    if (!m_element)
        return nullptr;
    for (const XmlAttribute& a : m_element->attributes)
        if (namesEqual(a.name, name))
            return a.hasValue ? &a.value : nullptr;
    return nullptr;
}

// Guesses the encoding from the bytes and from an encoding name near the start, without changing
// the settings. Text shorter than 25 bytes or recognised as 16-bit gives XmlEncodingNone.
int CXmlNode::GuessEncoding(QByteArrayView bytes)
{
    const qsizetype n = bytes.size();
    if (n < 25 || (g_settings.guess16Bit && looksLike16Bit(bytes)))
        return XmlEncodingNone;
    const auto u = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    if (u(0) == 0xEF && u(1) == 0xBB && u(2) == 0xBF)
        return XmlEncodingUtf8;

    const LengthTable& utf8 = tableFor(XmlEncodingUtf8);
    int result = XmlEncodingUtf8;
    for (qsizetype i = 0; i < n && u(i) != 0;) {
        const int len = utf8[u(i)];
        if (len >= 2) {
            bool bad = false;
            // A long character needs bytes 0x80 to 0xBF after its first: 0xE9 followed by a space
            // fails, as 0x20 & 0xC0 is 0, and the text counts as single-byte. A character cut off
            // by the end of the data is not held against it, and plain ASCII passes as UTF-8.
            for (int k = 1; k < len && i + k < n; ++k) {
                if ((u(i + k) & 0xC0) != 0x80) {
                    bad = true;
                    break;
                }
            }
            if (bad) {
                result = XmlEncodingSingleByte;
                break;
            }
            i += len;
        } else {
            ++i;
        }
    }

    // Looks for the lower-case word "encoding" in the first 200 bytes. Without it, or without '='
    // and a quote after it, the result of the byte check stands.
    const QByteArrayView head = bytes.first(std::min<qsizetype>(n, 200));
    const qsizetype at = head.indexOf(QByteArrayView("encoding"));
    if (at < 0)
        return result;
    qsizetype p = at + 8;
    const auto blanks = [&]() {
        while (p < head.size() && isBlank(head[p]))
            ++p;
    };
    blanks();
    if (p >= head.size() || head[p] != '=')
        return result;
    ++p;
    blanks();
    if (p >= head.size() || (head[p] != '"' && head[p] != '\''))
        return result;
    ++p;
    blanks();
    const QByteArrayView rest = head.sliced(p);
    // Compares beginnings without regard to case, so a longer name with the same start matches
    // too; the length test keeps first() within the remaining bytes.
    const auto starts = [&](const char* word) {
        const QByteArrayView w(word);
        return rest.size() >= w.size() && namesEqual(rest.first(w.size()), w);
    };
    // The declared name and the bytes must agree: if UTF-8 is declared but the check above failed,
    // no encoding is guessed.
    if (starts("utf-8") || starts("utf8"))
        return result == XmlEncodingSingleByte ? XmlEncodingNone : XmlEncodingUtf8;
    if (starts("shiftjis") || starts("shift-jis") || starts("sjis"))
        return XmlEncodingShiftJis;
    if (starts("GB2312"))
        return XmlEncodingGb2312;
    if (starts("Big5"))
        return XmlEncodingBig5;
    if (starts("GBK"))
        return XmlEncodingGbk;
    // A declared name not in the list, such as iso-8859-1, counts as single-byte even when the
    // bytes would pass as UTF-8.
    return XmlEncodingSingleByte;
}
