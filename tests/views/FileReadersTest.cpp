/*
 * Checks the readers behind IFileReaders at three levels: the set from MakeProgramFileReaders
 * reads sample files from the test data folder, a fake set answers from the handlers a test
 * assigns to it, and views call the set given to their constructor. A view's readers are declared
 * before the view, so they are destroyed after it. The data object stays owned by the test through
 * DataPtr; readers and views get only its raw pointer.
 */
#include "model/DataStructs.h"
#include "views/FileReaders.h"
#include "views/common/ImportReaders.h"
#include "views/kb/FormViewKnb.h"
#include "views/stand/FormViewStand.h"

#include "TestUtil.h"

#include <gtest/gtest.h>

namespace {
// Frees through the class's own Delete, the counterpart of Create, so a DataPtr never applies a
// plain delete to the object.
struct DataDeleter
{
    void operator()(CTAVRO3DataStructs* d) const { CTAVRO3DataStructs::Delete(d); }
};
using DataPtr = std::unique_ptr<CTAVRO3DataStructs, DataDeleter>;
}  // namespace

// The program's readers read the other programs' files, and a view made with
// them reads through them.
TEST(FileReaders, TheProgramsReadersReadTheOtherProgramsFiles)
{
    const std::unique_ptr<IFileReaders> readers = MakeProgramFileReaders();
    EXPECT_TRUE(readers->ReadsKbFiles());
    EXPECT_TRUE(readers->HasExcelAccessImport());

    CFormViewKnb view(*readers);
    DataPtr kbData(CTAVRO3DataStructs::Create());
    EXPECT_TRUE(view.ReadOldKbFile(TestDataPath("import/qkb/full.qkb"), kbData.get()));
    EXPECT_FALSE(kbData->knowledgebases.empty());

    // The last extension is in upper case while its file's is in lower case, so the look-up must
    // ignore case for the program's readers too.
    for (const auto& [extension, file] : {std::pair{"xml", "import/xml/plain.xml"},
                                          std::pair{"zol3", "import/zol/understory_3_26.zol3"},
                                          std::pair{"NEK7", "import/varnek/north.block.nek7"}}) {
        SCOPED_TRACE(extension);
        // An assert, so a file is not read by extension when the readers do not claim that
        // extension.
        ASSERT_TRUE(readers->ReadsStandFiles(QString::fromLatin1(extension)));
        // A new object for each file: stands found below can only come from this file, not from
        // the one before.
        DataPtr data(CTAVRO3DataStructs::Create());
        EXPECT_TRUE(readers->ReadStandFile(QString::fromLatin1(extension),
                                           TestDataPath(QString::fromLatin1(file)), data.get()));
        EXPECT_FALSE(data->stands.empty());
    }
    EXPECT_FALSE(readers->ReadsStandFiles(QStringLiteral("tavro3")));
}

// A fake reads only what a test set, by extension without case.
TEST(FileReaders, FakeReadersReadOnlyWhatIsSet)
{
    CFakeFileReaders fake;
    EXPECT_FALSE(fake.ReadsStandFiles(QStringLiteral("xml")));
    fake.stands["xml"] = [](const QString&, CTAVRO3DataStructs*) { return true; };
    EXPECT_TRUE(fake.ReadsStandFiles(QStringLiteral("XML")));
    EXPECT_TRUE(fake.ReadStandFile(QStringLiteral("Xml"), QString(), nullptr));
    EXPECT_FALSE(fake.ReadsStandFiles(QStringLiteral("zol3")));
    EXPECT_FALSE(fake.ReadsKbFiles());
    EXPECT_FALSE(fake.HasExcelAccessImport());
}

// Views made with different readers each read through their own.
TEST(FileReaders, EachViewReadsThroughTheReadersItWasMadeWith)
{
    // The handlers hold this log by reference, so it is declared before the fakes that store them.
    QStringList calls;
    CFakeFileReaders first;
    CFakeFileReaders second;
    for (auto [readers, name] : {std::pair{&first, "first"}, std::pair{&second, "second"}}) {
        // Captured by value, since this string ends with each pass of the loop while the handlers
        // run later.
        const QString who = QString::fromLatin1(name);
        readers->oldKb = [&calls, who](const QString&, CTAVRO3DataStructs*) {
            calls.append(who + " kb");
            return true;
        };
        readers->excelAccess = [&calls, who](QWidget*, CTAVRO3DataStructs*,
                                             const TakeImportedStands&) {
            calls.append(who + " stands");
        };
    }
    CFormViewKnb kbFirst(first);
    CFormViewKnb kbSecond(second);
    CFormViewStand standFirst(first);
    CFormViewStand standSecond(second);

    DataPtr data(CTAVRO3DataStructs::Create());
    // The calls alternate between the two sets after all four views exist. If the views shared the
    // readers of the last one made, every entry would begin with "second" and the comparison would
    // fail.
    kbSecond.ReadOldKbFile(QStringLiteral("a.qkb"), data.get());
    standFirst.OnExcelAccess();
    kbFirst.ReadOldKbFile(QStringLiteral("b.qkb"), data.get());
    standSecond.OnExcelAccess();
    EXPECT_EQ(calls, QStringList({"second kb", "first stands", "first kb", "second stands"}));
}
