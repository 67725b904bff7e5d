#include "model/DataStructs.h"
#include "import/varnek/VarnekChooser.h"
#include "views/FileReaders.h"
#include "views/kb/FormViewKnb.h"
#include "views/stand/StandImport.h"

#include "TestUtil.h"

#include <gtest/gtest.h>

#include <QScopeGuard>

namespace {
struct DataDeleter
{
    void operator()(CTAVRO3DataStructs* d) const { CTAVRO3DataStructs::Delete(d); }
};
using DataPtr = std::unique_ptr<CTAVRO3DataStructs, DataDeleter>;

StandFileReader StandReader(const QString& extension)
{
    for (const StandFileType& type : StandFileTypes())
        if (type.extension.compare(extension, Qt::CaseInsensitive) == 0)
            return type.read;
    return {};
}
}  // namespace

// The program's views read the other programs' files once the readers are installed.
TEST(FileReaders, ViewsReachTheImportReaders)
{
    // Other tests of this program see the readers as they were.
    const std::vector<StandFileType> standTypes = StandFileTypes();
    const ExcelAccessImport wizard = StandExcelAccessImport();
    const auto restore = qScopeGuard([&] {
        StandFileTypes() = standTypes;
        StandExcelAccessImport() = wizard;
        CFormViewKnb::SetKbFileReaders({}, {});
        SetVarnekFileChooser(nullptr);
    });
    InstallFileReaders();
    EXPECT_TRUE(StandExcelAccessImport());

    DataPtr kbData(CTAVRO3DataStructs::Create());
    EXPECT_TRUE(CFormViewKnb::ReadOldKbFile(TestDataPath("import/qkb/full.qkb"), kbData.get()));
    EXPECT_FALSE(kbData->knowledgebases.empty());

    for (const auto& [extension, file] : {std::pair{"xml", "import/xml/plain.xml"},
                                          std::pair{"zol3", "import/zol/understory_3_26.zol3"},
                                          std::pair{"nek7", "import/varnek/north.block.nek7"}}) {
        SCOPED_TRACE(extension);
        const StandFileReader read = StandReader(QString::fromLatin1(extension));
        ASSERT_TRUE(read);
        DataPtr data(CTAVRO3DataStructs::Create());
        EXPECT_TRUE(read(TestDataPath(QString::fromLatin1(file)), data.get()));
        EXPECT_FALSE(data->stands.empty());
    }
}
