#include "model/DataStructs.h"
#include "import/varnek/VarnekChooser.h"
#include "views/FileReaders.h"
#include "views/common/ImportReaders.h"
#include "views/kb/FormViewKnb.h"

#include "TestUtil.h"

#include <gtest/gtest.h>

#include <QScopeGuard>

namespace {
struct DataDeleter
{
    void operator()(CTAVRO3DataStructs* d) const { CTAVRO3DataStructs::Delete(d); }
};
using DataPtr = std::unique_ptr<CTAVRO3DataStructs, DataDeleter>;
}  // namespace

// The program's views read the other programs' files once the readers are installed.
TEST(FileReaders, ViewsReachTheImportReaders)
{
    // Other tests of this program see no readers.
    const auto restore = qScopeGuard([] {
        SetFileReaders(nullptr);
        SetVarnekFileChooser(nullptr);
    });
    EXPECT_FALSE(FileReaders()->ReadsKbFiles());
    EXPECT_FALSE(FileReaders()->HasExcelAccessImport());
    InstallFileReaders();
    EXPECT_TRUE(FileReaders()->HasExcelAccessImport());

    DataPtr kbData(CTAVRO3DataStructs::Create());
    EXPECT_TRUE(CFormViewKnb::ReadOldKbFile(TestDataPath("import/qkb/full.qkb"), kbData.get()));
    EXPECT_FALSE(kbData->knowledgebases.empty());

    for (const auto& [extension, file] : {std::pair{"xml", "import/xml/plain.xml"},
                                          std::pair{"zol3", "import/zol/understory_3_26.zol3"},
                                          std::pair{"NEK7", "import/varnek/north.block.nek7"}}) {
        SCOPED_TRACE(extension);
        ASSERT_TRUE(FileReaders()->ReadsStandFiles(QString::fromLatin1(extension)));
        DataPtr data(CTAVRO3DataStructs::Create());
        EXPECT_TRUE(FileReaders()->ReadStandFile(QString::fromLatin1(extension),
                                                 TestDataPath(QString::fromLatin1(file)),
                                                 data.get()));
        EXPECT_FALSE(data->stands.empty());
    }
    EXPECT_FALSE(FileReaders()->ReadsStandFiles(QStringLiteral("tavro3")));
}

// A fake reader set is used while it lives, then the ones before it are back.
TEST(FileReaders, FakeReadersInstallForTheirLifetime)
{
    {
        CFakeFileReaders fake;
        fake.stands["xml"] = [](const QString&, CTAVRO3DataStructs*) { return true; };
        EXPECT_EQ(FileReaders(), &fake);
        EXPECT_TRUE(FileReaders()->ReadsStandFiles(QStringLiteral("XML")));
        EXPECT_FALSE(FileReaders()->ReadsStandFiles(QStringLiteral("zol3")));
        EXPECT_FALSE(FileReaders()->ReadsKbFiles());
    }
    EXPECT_FALSE(FileReaders()->ReadsStandFiles(QStringLiteral("xml")));
}
