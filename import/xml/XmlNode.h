#pragma once
// A small document-object parser for XML held as 8-bit text. It builds a tree
// of elements with their attributes, texts and verbatim sections and reports
// the first problem as a numbered error with a line and a column.
//
//   XmlParseResult r;
//   CXmlNode top = CXmlNode::ParseFile(path, "TAVRO_STAND_DEFINITION", &r);
//   if (r.error != 0) ... CXmlNode::GetErrorText(r.error), r.line, r.column
//   for (const CXmlNode& plot : top.ChildNodes("TAVRO_PLOT")) ...
//
// Names in every look-up are compared ignoring case (letters a-z).

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>
#include <vector>

struct XmlAttribute
{
    QByteArray name;
    QByteArray value;  // entity references replaced
    bool hasValue = false;  // false for an attribute written without "="
};

// A section taken verbatim: CDATA, DOCTYPE, comment or <PRE>.
struct XmlClearSection
{
    QByteArray content;
    QByteArray opening;
    QByteArray closing;
};

struct XmlElement
{
    // Kinds in the order list: index in its own list * 4 + kind.
    enum OrderKind { OrderChild = 0, OrderText = 2, OrderSection = 3 };

    QByteArray name;  // null for the document root
    bool declaration = false;  // opened by "<?"
    XmlElement* parent = nullptr;
    std::vector<std::shared_ptr<XmlElement>> children;
    std::vector<QByteArray> texts;
    std::vector<XmlClearSection> sections;
    std::vector<XmlAttribute> attributes;
    std::vector<int> order;  // document order of children, texts and sections

    XmlElement() = default;
    XmlElement(const XmlElement&) = delete;
    XmlElement& operator=(const XmlElement&) = delete;
    // Frees the subtree without recursion; a child still held by a node
    // survives as a detached tree.
    ~XmlElement();
};

struct XmlParseResult
{
    int error = 0;  // code of GetErrorText; 0, 1 and 2 keep the tree
    int line = 0;   // from 1; 0 when not computed
    int column = 0;
};

enum XmlEncoding {
    XmlEncodingNone = 0,
    XmlEncodingUtf8 = 1,
    XmlEncodingSingleByte = 2,
    XmlEncodingShiftJis = 3,
    XmlEncodingGb2312 = 4,
    XmlEncodingBig5 = 5,
    XmlEncodingGbk = 6,
};

// Process-wide parser settings (user-interface thread only).
struct XmlParserSettings
{
    int encoding = XmlEncodingUtf8;
    bool guess16Bit = true;      // detect 16-bit text files
    bool trimBlanks = true;      // drop blanks around texts
    bool mergeComments = true;   // join texts separated by a comment
};

// A handle to an element, or the empty node, which acts as an element without
// name, children or attributes. Copies share the element.
class CXmlNode
{
public:
    CXmlNode() = default;
    explicit CXmlNode(std::shared_ptr<XmlElement> element) : m_element(std::move(element)) {}

    bool IsEmpty() const { return !m_element; }
    const XmlElement* Element() const { return m_element.get(); }
    QByteArray Name() const { return m_element ? m_element->name : QByteArray(); }

    // Reads the whole file and parses it; firstElement is the required first
    // element (the top element or a child of the top node; empty: no check).
    static CXmlNode ParseFile(const QString& path, const QByteArray& firstElement,
                              XmlParseResult* result);
    // The file's bytes already in memory, as ParseFile reads them.
    static CXmlNode ParseBytes(QByteArrayView bytes, const QByteArray& firstElement,
                               XmlParseResult* result);
    // 8-bit text in memory; a null view is "no text" (error 9). The text ends
    // at its first zero byte.
    static CXmlNode ParseText(QByteArrayView text, const QByteArray& firstElement,
                              XmlParseResult* result);

    // The index-th child (from 0) of that name; -1 gives the last one.
    CXmlNode GetChildNode(QByteArrayView name, int index) const;
    int CountChildNodes(QByteArrayView name) const;
    // Every child of that name in document order.
    std::vector<CXmlNode> ChildNodes(QByteArrayView name) const;
    // The first attribute of that name; null when there is none or it has no value.
    const QByteArray* FindAttribute(QByteArrayView name) const;

    static QByteArray GetErrorText(int code);
    // Encoding code 0 to 6 from the first bytes of a file (0: no guess).
    static int GuessEncoding(QByteArrayView bytes);

    static XmlParserSettings& Settings();
    // Sets the encoding (1 to 6) and with it the character-length table.
    static void SetEncoding(int encoding);

private:
    std::shared_ptr<XmlElement> m_element;
};

// What a reader needs of a document, parsed with the same rules, errors and
// positions as CXmlNode but kept compactly: the required first element
// (path[0]), its children named path[1], their children named path[2] and
// so on, each with only the first attribute of each wanted name. Texts,
// sections and all other elements are checked and dropped, so what is kept
// is bounded by the file whatever its shape.
class CXmlOutline
{
public:
    struct Node
    {
        int parent = -1;  // -1: the top node of the document
        int level = 0;    // index in path; -1 for a top element that may enclose the first one
        int firstAttr = 0;
        int attrCount = 0;
        bool hasNamedChild = false;
        int line = 0;     // of the element's start, from 1
    };
    struct Attribute
    {
        int which = 0;  // index in the wanted names
        bool hasValue = false;
        qsizetype start = 0;  // of the value (entities replaced) in the value bytes
        qsizetype length = 0;
    };

    // As CXmlNode::ParseBytes with path[0] as the first element.
    static CXmlOutline Parse(QByteArrayView bytes, const QList<QByteArray>& path,
                             const QList<QByteArray>& attributes, XmlParseResult* result);

    // The node of the first element; -1 after an error.
    int Top() const { return m_top; }
    // Every kept element in document order (a parent before its children).
    const std::vector<Node>& Nodes() const { return m_nodes; }
    // The value of a wanted attribute (index in the wanted names); null when
    // the node does not have it or it has no value.
    const char* Value(int node, int which, qsizetype* length) const;
    // Bytes held by what was kept.
    qsizetype KeptBytes() const;

private:
    int m_top = -1;
    std::vector<Node> m_nodes;
    std::vector<Attribute> m_attrs;
    QByteArray m_values;
};

// Names compared as the parser compares them: a-z and A-Z alike.
bool XmlNamesEqual(QByteArrayView a, QByteArrayView b);
// Decodes 8-bit text from a parsed file: UTF-8 while the parser's encoding is
// UTF-8 and the bytes are valid UTF-8, else the 8-bit code page.
QString XmlToString(const QByteArray& text);
