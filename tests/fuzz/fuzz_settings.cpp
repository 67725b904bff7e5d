// Reads arbitrary bytes as a settings file, both as an INI text and as the
// program's profile: no crash, no hang, and what was read saves and reads
// back to the same text.

#include "platform/IniFile.h"
#include "platform/Profile.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, QByteArrayView bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || f.write(bytes.data(), bytes.size()) != bytes.size())
        fail("cannot write the input file");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    // INI text: a second trip changes nothing.
    CIniFile ini;
    ini.LoadText(DecodeAnsi(bytes));
    const QString first = ini.ToText();
    CIniFile again;
    again.LoadText(first);
    if (again.ToText() != first)
        fail("an INI text saved twice differs");

    // Profile: read, write one value, and a fresh reader writes the same file.
    static QTemporaryDir dir(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                 ? QStringLiteral("/dev/shm/tavro-fuzz-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/tavro-fuzz-XXXXXX"));
    static const QString path = dir.filePath(QStringLiteral("TAVRO-3.ini"));
    writeAll(path, bytes);
    CProfile p(path);
    if (!p.WriteString(QStringLiteral("Settings"), QStringLiteral("Fuzz"), QStringLiteral("1")))
        fail("the profile could not be written");
    const QByteArray saved = readAll(path);
    CProfile q(path);
    if (!q.WriteString(QStringLiteral("settings"), QStringLiteral("fuzz"), QStringLiteral("1")))
        fail("the profile could not be written again");
    if (readAll(path) != saved)
        fail("a profile saved twice differs");
    if (q.GetString(QStringLiteral("SETTINGS"), QStringLiteral("FUZZ")) != QStringLiteral("1"))
        fail("a written value does not read back");
    return 0;
}
