/*
 * Fills a version record from two version macros instead of reading it out of a file, and turns
 * versions into text or a number. Each 32-bit MS or LS version field packs two 16-bit parts, which
 * parseFour puts in and GetVersionString takes out again. The fields that fillOwn leaves alone
 * keep their zeros.
 */
#include "platform/Version.h"

#include "platform/TextUtil.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

namespace {

void parseFour(const char* text, uint32_t* ms, uint32_t* ls)
{
    const QStringList parts = QString::fromLatin1(text).split(u'.');
    uint32_t v[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4 && i < parts.size(); ++i)
        v[i] = uint32_t(ReadLeadingInt(parts[i])) & 0xFFFF;
    *ms = (v[0] << 16) | v[1];
    *ls = (v[2] << 16) | v[3];
}

}  // namespace

CVersionInfo::CVersionInfo()
{
    fillOwn();
}

CVersionInfo::CVersionInfo(const QString& path)
{
    const QString own = QCoreApplication::instance()
                            ? QCoreApplication::applicationFilePath()
                            : QString();
    // Canonical paths let a relative path or a symbolic link to the program match too.
    if (!own.isEmpty() && QFileInfo(path).canonicalFilePath() == QFileInfo(own).canonicalFilePath())
        fillOwn();
}

void CVersionInfo::fillOwn()
{
    dwSignature = 0xFEEF04BD;
    dwStrucVersion = 0x00010000;
    parseFour(TAVRO_FILE_VERSION, &dwFileVersionMS, &dwFileVersionLS);
    parseFour(TAVRO_PRODUCT_VERSION, &dwProductVersionMS, &dwProductVersionLS);
    dwFileFlagsMask = 0x3F;
    dwFileOS = 0x40004;
    dwFileType = 1;
}

QString CVersionInfo::GetVersionString() const
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(dwFileVersionMS >> 16)
        .arg(dwFileVersionMS & 0xFFFF)
        .arg(dwFileVersionLS >> 16)
        .arg(dwFileVersionLS & 0xFFFF);
}

QString GetProductVersionString()
{
    return QString::fromLatin1(TAVRO_PRODUCT_VERSION);
}

QDateTime GetProgramFileTime()
{
    if (!QCoreApplication::instance())
        return QDateTime();
    const QFileInfo info(QCoreApplication::applicationFilePath());
    if (!info.exists())
        return QDateTime();
    return info.lastModified().toLocalTime();
}

int64_t VersionToNumber(const QString& version)
{
    // The outer dots part the text: "1.2.3" gives 1002003, while "1.2" has no middle, so b stays 0
    // and the result is 1000002. Numbers order like versions only while b and c stay below 1000.
    const qsizetype first = version.indexOf(u'.');
    const qsizetype last = version.lastIndexOf(u'.');
    int64_t a = 0, b = 0, c = 0;
    if (first >= 0) {
        a = ReadLeadingInt(version.left(first));
        if (last > first)
            b = ReadLeadingInt(version.mid(first + 1, last - first - 1));
        c = ReadLeadingInt(version.mid(last + 1));
    } else {
        c = ReadLeadingInt(version);
    }
    return a * 1000000 + b * 1000 + c;
}
