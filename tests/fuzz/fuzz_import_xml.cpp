// Reads arbitrary bytes as an older XML stand file: no crash, no hang, and a
// failed read leaves the import object as it was.

#include "import/xml/XmlNode.h"
#include "import/xml/XmlStandImport.h"
#include "FuzzImport.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {


// Walks the tree as a reader would.
int walk(const CXmlNode& node, int depth)
{
    int n = 1;
    if (depth > 64)
        return n;
    for (const auto& c : node.Element()->children) {
        const CXmlNode child(c);
        (void)child.FindAttribute("name");
        n += walk(child, depth + 1);
    }
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    CTAVRO3DataStructs* data = FuzzData();
    const QByteArrayView input = FuzzBytes(bytes, size);

    XmlParseResult r;
    const CXmlNode top = CXmlNode::ParseText(input, QByteArray(), &r);
    if (!top.IsEmpty())
        walk(top, 0);
    (void)CXmlNode::GuessEncoding(input);

    // The reader's outline parse reports as the full parse does.
    static const QList<QByteArray> path = {"TAVRO_STAND_DEFINITION", "TAVRO_PLOT", "TAVRO_SPECIES"};
    static const QList<QByteArray> attributes = {"name", "id", "code"};
    XmlParseResult full;
    const CXmlNode stand = CXmlNode::ParseBytes(input, path[0], &full);
    XmlParseResult outlined;
    const CXmlOutline outline = CXmlOutline::Parse(input, path, attributes, &outlined);
    if (full.error != outlined.error || full.line != outlined.line ||
        full.column != outlined.column || stand.IsEmpty() != (outline.Top() < 0))
        std::abort();
    if (!stand.IsEmpty() &&
        stand.CountChildNodes(path[1]) !=
            std::count_if(outline.Nodes().begin(), outline.Nodes().end(),
                          [&](const CXmlOutline::Node& n) { return n.parent == outline.Top(); }))
        std::abort();

    const XmlStandImportResult result = ImportXmlStandBytes(data, input, QStringLiteral("x.xml"));
    const size_t expected = result.ok() ? 1 : 0;
    if (data->stands.size() != expected)
        std::abort();
    while (!data->stands.empty())
        CTAVRO3DataStructs::DeleteStand(data->stands.back().get(), true);
    return 0;
}
