#pragma once
// The program's version record, the program file's time and version numbers.

#include <QDateTime>
#include <QString>
#include <cstdint>

class CVersionInfo
{
public:
    // The running program's own version.
    CVersionInfo();
    // The version of the named file: the program's own when it names the
    // running program, else zeros (files here carry no version block).
    explicit CVersionInfo(const QString& path);

    QString GetVersionString() const;

    uint32_t dwSignature = 0;
    uint32_t dwStrucVersion = 0;
    uint32_t dwFileVersionMS = 0;
    uint32_t dwFileVersionLS = 0;
    uint32_t dwProductVersionMS = 0;
    uint32_t dwProductVersionLS = 0;
    uint32_t dwFileFlagsMask = 0;
    uint32_t dwFileFlags = 0;
    uint32_t dwFileOS = 0;
    uint32_t dwFileType = 0;
    uint32_t dwFileSubtype = 0;
    uint32_t dwFileDateMS = 0;
    uint32_t dwFileDateLS = 0;

private:
    void fillOwn();
};

// The product version text of the program ("3.0.0.1").
QString GetProductVersionString();

// Last-write time of the program file in local time; a null time when not found.
QDateTime GetProgramFileTime();

// "a.b.c" as a*1000000 + b*1000 + c, each read as leading digits.
int64_t VersionToNumber(const QString& version);
