#pragma once
// 8-bit text files: one byte per character, Windows-1252 for bytes 0x80-0x9F
// and Latin-1 for the rest. Lines end in CR LF when written; a CR before LF is
// dropped when read, and a last line without LF is still read.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstring>

QString DecodeAnsi(QByteArrayView bytes);
// Whether the character has a byte of its own in these files.
bool HasAnsiByte(char16_t c);
// Characters without a byte become '?'; *lost (optional) is increased by their number.
// Every encoder here writes the text composed (ComposedText): "e" and a
// combining acute accent have the byte of "é".
QByteArray EncodeAnsi(QStringView text, int* lost = nullptr);

// The text in Unicode composed form (NFC): text itself when nothing in it can
// compose, else the composed form, kept in *storage.
QStringView ComposedText(QStringView text, QString* storage);

// Calls f with each line of decoded file text, by the rules above, without
// copying the text.
template <class F>
void ForEachTextLine(QStringView text, F&& f)
{
    qsizetype start = 0;
    const qsizetype n = text.size();
    while (start < n) {
        // The search itself, without indexOf's checks around it.
        const char16_t* hit = QtPrivate::qustrchr(text.sliced(start), u'\n');
        const qsizetype lf = hit == text.utf16() + n ? -1 : hit - text.utf16();
        const qsizetype end = lf < 0 ? n : lf;
        qsizetype len = end - start;
        if (lf >= 0 && len > 0 && text[end - 1] == u'\r')
            --len;
        f(text.sliced(start, len));
        if (lf < 0)
            break;
        start = lf + 1;
    }
}

// The same on the file's bytes.
template <class F>
void ForEachTextLine(QByteArrayView text, F&& f)
{
    const char* const bytes = text.data();
    qsizetype start = 0;
    const qsizetype n = text.size();
    while (start < n) {
        const void* hit = std::memchr(bytes + start, '\n', size_t(n - start));
        const qsizetype lf = hit ? static_cast<const char*>(hit) - bytes : -1;
        const qsizetype end = lf < 0 ? n : lf;
        qsizetype len = end - start;
        if (lf >= 0 && len > 0 && bytes[end - 1] == '\r')
            --len;
        f(QByteArrayView(bytes + start, len));
        if (lf < 0)
            break;
        start = lf + 1;
    }
}

// Splits decoded file text into lines by the rules above.
QStringList SplitTextLines(const QString& text);

// Reading files: only a regular file is read. A folder, a device, a named
// pipe and a socket are refused before anything is read (a pipe never waits
// for a writer), and no more than a reader's size limit is read, even from a
// file that grows or states a wrong size; of a file that states a size of 0
// (a system file) no more than 1 MB, the text such a file holds, is read
// before it is refused as larger. A read that asks to be tried again
// (a system file that gives its data as it comes) is waited for a moment at
// most, then refused. Errors are sentences that say why ("It is a device,
// not a file.").

// The longest name of a file in a folder the file system takes, in bytes.
constexpr qsizetype kMaxFileNameBytes = 255;

// The size limits of the readers.
constexpr qint64 kMaxDocumentFileSize = qint64(1) << 30;   // a document
constexpr qint64 kMaxImportFileSize = qint64(256) << 20;   // another program's file

// "The file is larger than <n> MB, more than can be read."
QString FileTooLargeText(qint64 maxSize);

// The limit of the settings file.
constexpr qint64 kMaxSettingsFileSize = qint64(16) << 20;

// "Reading the file would wait ..." (a read that gives no data and asks to
// be tried again, as a device's or the system's file does).
QString FileWouldWaitText();

// Opens a regular file for reading (non-blocking, close-on-exec): its
// descriptor, or -1 with *error set, and *missing (optional) true when
// nothing is under the name. Whoever reads on reads this descriptor: the
// name is never opened again.
int OpenFileForReading(const QString& path, QString* error = nullptr, bool* missing = nullptr);
// The whole file, at most maxSize bytes; false with *error set when it is no
// regular file, cannot be read or holds more.
bool ReadFileBytes(const QString& path, qint64 maxSize, QByteArray* bytes, QString* error = nullptr);
// The first maxBytes of a file at most (fewer when it is shorter).
bool ReadFileHead(const QString& path, qint64 maxBytes, QByteArray* bytes, QString* error = nullptr);
// The same on a descriptor that OpenFileForReading gave, from the file's
// start; the descriptor stays open. ReadOpenedFile with whole false reads
// the first maxSize bytes at most and is content with them.
bool ReadOpenedFile(int fd, qint64 maxSize, QByteArray* bytes, QString* error = nullptr,
                    bool whole = true);
// Copies such a file from its start into the descriptor out: false with
// *error set when it states or holds more than maxSize bytes (nothing is
// written then if it states more), cannot be read, or out cannot be written.
bool CopyOpenedFile(int fd, int out, qint64 maxSize, QString* error = nullptr);

// Puts a copy of the file open as fd (from its start, at most maxSize bytes)
// in path's place: written into a new file of its own beside it (created
// exclusively, never through a link, with the permissions of the file it
// replaces or the usual ones), then renamed to the name, which is not
// followed. Nothing but that new file is written; false, with *error set
// and the old file kept, on failure.
bool ReplaceFileWithCopy(int fd, const QString& path, qint64 maxSize, QString* error = nullptr);

// For tests: called with the name of each file that passed the check, right
// after it was opened (a test replaces the name there). Null for none.
void SetFileCheckedHook(void (*hook)(const QString& path));

// A reader's refusal: its first line, then why on the next when there is
// something under the name (a missing file needs no reason).
QString CannotReadText(const QString& first, const QString& path, const QString& why);
// Whether there is anything under the name (a broken link counts).
bool PathIsThere(const QString& path);

// Reads the whole file as lines; false with *error set when it cannot be read.
bool ReadTextFileLines(const QString& path, QStringList* lines, QString* error = nullptr,
                       qint64 maxSize = kMaxImportFileSize);

// Writes text (lines separated by "\n") as an 8-bit file with CR LF line ends,
// atomically: the file is replaced only when everything was written.
// *lost gets the number of characters written as '?'. False, with *error set
// and any old file kept, on failure.
bool WriteTextFile(const QString& path, QStringView text, int* lost = nullptr,
                   QString* error = nullptr);

// Writes bytes atomically (a temporary file in the same folder, then a rename).
// A symbolic link is followed to its target; a link that cannot be resolved,
// a device, a pipe and a socket are refused with *error set.
bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Writes an 8-bit text file piece by piece, with the bytes and the atomic
// replacement of WriteTextFile, through one buffer that is written out
// whenever it fills: a long page never has to be held whole. A stream not
// committed leaves any old file as it was.
class CTextFileStream
{
public:
    CTextFileStream();
    ~CTextFileStream();
    CTextFileStream(const CTextFileStream&) = delete;
    CTextFileStream& operator=(const CTextFileStream&) = delete;

    // How a committed file is kept: synced to the disk before it replaces
    // the old one, or, for files that can be made again, not synced: the old
    // file's name is removed and the new file renamed to it (never half
    // written under the name after a failure or a crash of the program, but
    // not kept through a power loss; a rename that fails then, which is
    // reported, leaves no file under the name).
    enum class Sync { File, None };
    // False, with *error set, when the file cannot be started.
    bool Open(const QString& path, QString* error = nullptr, Sync sync = Sync::File);
    // Appends text as WriteTextFile writes it; *lost as there.
    void Write(QStringView text, int* lost = nullptr);
    // Appends bytes already encoded as such a file's bytes.
    void WriteBytes(QByteArrayView bytes);
    // Writes the rest and replaces the file; false, with *error set and any
    // old file kept, when any write failed.
    bool Commit(QString* error = nullptr);

private:
    bool Flush();
    bool WriteOut(const char* bytes, qsizetype n);
    void Cancel();

    struct Impl;
    Impl* d;
};

// The bytes WriteTextFile writes for text.
QByteArray TextFileBytes(QStringView text, int* lost = nullptr);
// Appends those bytes to *out: text written piece by piece gives the bytes of
// the whole.
void AppendTextFileBytes(QByteArray* out, QStringView text, int* lost = nullptr);
// Writes those bytes at d, which has room for kTextFileBytesPerChar *
// text.size() bytes (a line feed takes two, and composing may lengthen the
// text); the end of what was written.
inline constexpr qsizetype kTextFileBytesPerChar = 3;
char* EncodeTextFileBytes(char* d, QStringView text, int* lost = nullptr);
// The same for text that is composed already.
char* EncodeComposedTextFileBytes(char* d, QStringView text, int* lost = nullptr);

// For files in the temporary folder: writes a new file of its own (created
// exclusively, mode 0600, never through a link) and renames it over the path,
// so a link found under the name is replaced, never followed.
bool WriteFileNoFollow(const QString& path, const QByteArray& bytes, QString* error = nullptr);
bool WriteTextFileNoFollow(const QString& path, QStringView text, int* lost = nullptr,
                           QString* error = nullptr);
