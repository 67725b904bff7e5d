// Every reader refuses a name that is no regular file (a device, a named pipe,
// a folder) before it reads it, says what the name is, and never waits on a
// pipe for a writer.

#include "ImportFixture.h"
#include "import/kb/OldKbImport.h"
#include "import/varnek/Varnek7File.h"
#include "import/xml/XmlStandImport.h"
#include "import/zol/Zol3File.h"
#include "import/zol/Zol3Import.h"
#include "model/DataFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <future>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Reader
{
    const char* what;
    const char* extension;
    // The reader's messages joined by line feeds; empty when it read the file.
    std::function<QString(CTAVRO3DataStructs*, const QString&)> read;
};

QString joined(const ReadProblemList& list)
{
    return list.join(u'\n');
}

QString joined(const QStringList& list)
{
    return list.join(u'\n');
}

QString readNek(CTAVRO3DataStructs*, const QString& path)
{
    Varnek7NEK_Struct* nek = CVarnek7File::CreateNek();
    ReadProblemList messages;
    const bool ok = CVarnek7File::ReadNekFileProblems(nek, &messages, path);
    CVarnek7File::FreeNek(nek);
    return ok ? QString() : joined(messages);
}

QString readDef(CTAVRO3DataStructs*, const QString& path)
{
    Varnek7DEF_Struct* def = CVarnek7File::CreateDefaultDef(QString());
    QStringList errors;
    const bool ok = CVarnek7File::ReadDefFile(def, &errors, path);
    CVarnek7File::FreeDef(def);
    return ok ? QString() : joined(errors);
}

const Reader kReaders[] = {
    {"document", "tavro3",
     [](CTAVRO3DataStructs* data, const QString& path) {
         ReadProblems p;
         return CTAVRO3DataStructs::ReadDataFile(data, path, &p) ? QString() : joined(p.errors);
     }},
    {"XML stand", "xml",
     [](CTAVRO3DataStructs* data, const QString& path) {
         const XmlStandImportResult r = ImportXmlStand(data, path);
         return r.ok() ? QString() : joined(r.errors);
     }},
    {"ZOL-3 stands", "zol",
     [](CTAVRO3DataStructs* data, const QString& path) {
         const ReadProblems r = ImportZol3Stands(data, path);
         return r.ok() ? QString() : joined(r.errors);
     }},
    {"ZOL-3 species codes", "zol",
     [](CTAVRO3DataStructs* data, const QString& path) {
         const ReadProblems r = ImportZol3SpeciesCodes(data, path);
         return r.ok() ? QString() : joined(r.errors);
     }},
    // The stand and definition readers take old files by their extension.
    {"NEK7", "nek7", readNek},
    {"old NEK", "nek", readNek},
    {"DEF7", "def7", readDef},
    {"old DEF", "def", readDef},
    {"flat knowledgebase", "txt",
     [](CTAVRO3DataStructs* data, const QString& path) {
         const ReadProblems r = ImportKbFlatFile(data, path);
         return r.ok() ? QString() : joined(r.errors);
     }},
    {"QKB", "qkb",
     [](CTAVRO3DataStructs* data, const QString& path) {
         const ReadProblems r = ImportOldKb(data, path);
         return r.ok() ? QString() : joined(r.errors);
     }},
};

class NotAFile : public ImportTest
{
protected:
    // Runs the reader on path in a thread of its own; a reader still waiting
    // after a while is set free by a writer on the pipe, and fails the test.
    QString readWithin(const Reader& r, const QString& path)
    {
        auto result = std::async(std::launch::async, [&] { return r.read(data, path); });
        if (result.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
            ADD_FAILURE() << r.what << " waits on " << path.toStdString();
            const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        }
        return result.get();
    }

    QTemporaryDir dir;
};

}  // namespace

TEST_F(NotAFile, EveryReaderSaysWhatTheNameIs)
{
    ASSERT_TRUE(dir.isValid());
    for (const Reader& r : kReaders) {
        const QString base = dir.filePath(QString::fromLatin1(r.what).replace(u' ', u'_'));
        const QString ext = u'.' + QString::fromLatin1(r.extension);

        const QString device = base + QStringLiteral("_device") + ext;
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), device));
        const QString pipe = base + QStringLiteral("_pipe") + ext;
        ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        const QString folder = base + QStringLiteral("_folder") + ext;
        ASSERT_TRUE(QDir().mkpath(folder));

        const struct
        {
            QString path;
            const char* says;
        } cases[] = {
            {device, "It is a device, not a file."},
            {pipe, "It is a named pipe (FIFO), not a file."},
            {folder, "It is a folder, not a file."},
        };
        for (const auto& c : cases) {
            const QString text = readWithin(r, c.path);
            EXPECT_TRUE(text.contains(QString::fromLatin1(c.says)))
                << r.what << " on " << c.path.toStdString() << ": " << text.toStdString();
        }
    }
}

TEST_F(NotAFile, ZolDetectionDoesNotWaitOnAPipe)
{
    const QString pipe = dir.filePath(QStringLiteral("data.zol"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const Reader probe{"ZOL-3 detection", "zol", [](CTAVRO3DataStructs*, const QString& path) {
                           return IsZOL3DataFile(path) ? QStringLiteral("detected") : QString();
                       }};
    EXPECT_EQ(readWithin(probe, pipe), QString());
}
