/*
 * Turns a request for a kind of file into a path that has just been opened once as a test, or into
 * an empty string. The ChooseFile methods lower the extension's case, pick a filter by its leading
 * characters and hand both to ChooseAndTest; ChooseDefFile and ChooseNekFile call them with a
 * fixed extension. ChooseAndTest asks the chooser held in one global pointer, so
 * SetVarnekFileChooser must run before a request can succeed. A missing chooser, a cancelled
 * dialog and a failed test all give the same empty result.
 */
#include "import/varnek/VarnekChooser.h"

#include "import/varnek/VarnekFile.h"
#include "import/varnek/Varnek7File.h"
#include "platform/TextFile.h"
#include "platform/TextUtil.h"

#include <QFile>

#include <unistd.h>

namespace {

// Borrowed and without a lock: whoever installs a chooser must replace it or set null before
// destroying it, or the next request calls a dead object.
IVarnekFileChooser* g_chooser = nullptr;

// The length must be the prefix's full length, because the shortened text is compared with the
// whole prefix. A shorter text, such as "nek" against "nek7", fails the size test.
bool startsNoCase(const QString& text, const char16_t* prefix, qsizetype length)
{
    return text.size() >= length
           && QStringView(text).left(length).compare(QStringView(prefix), Qt::CaseInsensitive) == 0;
}

}  // namespace

IVarnekFileChooser* VarnekFileChooser()
{
    return g_chooser;
}

void SetVarnekFileChooser(IVarnekFileChooser* chooser)
{
    g_chooser = chooser;
}

QString VarnekChooser::ChooseAndTest(const QString& extension, const QString& folder, bool open,
                                     const QString& filter)
{
    // The folder is the dialog's initial file name, so it ends in a separator.
    QString initial = folder;
    if (!initial.isEmpty() && !initial.endsWith(u'/') && !initial.endsWith(u'\\'))
        initial += u'/';
    if (!g_chooser)
        return QString();
    const QString path = g_chooser->Choose(open, initial, filter, extension);
    if (path.isEmpty())
        return QString();
    QString why;
    bool ok;
    if (open) {
        // Only a file: a pipe or a device is refused before it is opened.
        const int fd = OpenFileForReading(path, &why);
        ok = fd >= 0;
        if (ok)
            ::close(fd);
    } else {
        QFile file(path);
        // Truncating empties an existing file here, before the caller has written anything, and
        // creates a missing one. The file closes at the end of this block, so the caller opens the
        // path again.
        ok = file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    }
    if (!ok) {
        ReadProblems problems;
        problems.AddError(CannotReadText(QStringLiteral("Could not open file '") + path + u'\'', path, why),
                          path);
        g_chooser->NotOpened(problems);
        return QString();
    }
    return path;
}

QString CVarnek7File::ChooseFile(const QString& extension, const QString& folder, bool open)
{
    const QString ext = AsciiLower(extension);
    // Stays empty for an extension that matches no prefix; the chooser is asked all the same.
    QString filter;
    // By the first four characters, then the first five; the later match wins.
    if (startsNoCase(ext, u"nek7", 4))
        filter = open ? QStringLiteral("Varnek data files (*.nek; *nek7)|*.nek;*.nek7|Old Data "
                                       "files (*.nek)|*.nek|New Data files (*.nek7)|*.nek7||")
                      : QStringLiteral("Varnek data files (*.nek7)|*.nek7||");
    else if (startsNoCase(ext, u"def7", 4))
        filter = open ? QStringLiteral("Varnek DEF files (*.def; *def7)|*.def;*.def7|Old DEF files "
                                       "(*.def)|*.def|New DEF files (*.def7)|*.def7||")
                      : QStringLiteral("Varnek DEF files (*.def7)|*.def7||");
    else if (startsNoCase(ext, u"scr7", 4))
        filter = open ? QStringLiteral("Varnek Script files (*.scr; *scr7)|*.scr;*.scr7|Old Script "
                                       "files (*.scr)|*.scr|New Script files (*.scr7)|*.scr7||")
                      : QStringLiteral("Varnek Script files (*.scr7)|*.scr7||");
    if (startsNoCase(ext, u"post7", 5))
        filter = QStringLiteral("Varnek Post-treatment Stand files (*.post7)|*.post7||");
    return VarnekChooser::ChooseAndTest(ext, folder, open, filter);
}

QString CVarnek7File::ChooseDefFile(const QString& folder, bool open)
{
    return ChooseFile(QStringLiteral("def7"), folder, open);
}

QString CVarnek7File::ChooseNekFile(const QString& folder, bool open)
{
    return ChooseFile(QStringLiteral("nek7"), folder, open);
}

QString CVarnekFile::ChooseFile(const QString& extension, const QString& folder, bool open)
{
    const QString ext = AsciiLower(extension);
    QString filter;
    // Three characters decide, so a longer extension that begins with them matches too.
    if (startsNoCase(ext, u"nek", 3))
        filter = QStringLiteral("Varnek data files (*.nek)|*.nek||");
    else if (startsNoCase(ext, u"def", 3))
        filter = QStringLiteral("Varnek DEF files (*.def)|*.def||");
    else if (startsNoCase(ext, u"scr", 3))
        filter = QStringLiteral("Varnek Script files (*.scr)|*.scr||");
    return VarnekChooser::ChooseAndTest(ext, folder, open, filter);
}

QString CVarnekFile::ChooseDefFile(const QString& folder, bool open)
{
    return ChooseFile(QStringLiteral("def7"), folder, open);
}

QString CVarnekFile::ChooseNekFile(const QString& folder, bool open)
{
    return ChooseFile(QStringLiteral("nek7"), folder, open);
}
