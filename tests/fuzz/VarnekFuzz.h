#pragma once
// Writes a fuzz input to a file of the given name in a folder of its own (in
// memory where there is such a file system): the sibling-program readers take paths.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

inline QString WriteFuzzInput(const char* fileName, const uint8_t* bytes, size_t size)
{
    static QTemporaryDir dir(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                 ? QStringLiteral("/dev/shm/tavro-fuzz-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/tavro-fuzz-XXXXXX"));
    const QString path = dir.filePath(QString::fromLatin1(fileName));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || f.write(reinterpret_cast<const char*>(bytes), qint64(size)) != qint64(size))
        std::abort();
    return path;
}
