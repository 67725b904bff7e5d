// Reads arbitrary bytes as an older XML stand file: no crash, no hang, and a
// failed read leaves the import object as it was.

#include "import/xml/XmlNode.h"
#include "import/xml/XmlStandImport.h"
#include "FuzzImport.h"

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

    const XmlStandImportResult result = ImportXmlStandBytes(data, input, QStringLiteral("x.xml"));
    const size_t expected = result.ok() ? 1 : 0;
    if (data->stands.size() != expected)
        std::abort();
    while (!data->stands.empty())
        CTAVRO3DataStructs::DeleteStand(data->stands.back().get(), true);
    return 0;
}
