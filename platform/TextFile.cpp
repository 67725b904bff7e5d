#include "platform/TextFile.h"

#include "platform/LineEnd.h"

#include <QFile>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Windows-1252 for 0x80-0x9F; the five unassigned bytes keep their Latin-1 code.
const char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

int byteFor(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c)
            return 0x80 + i;
    return -1;
}

}  // namespace

bool HasAnsiByte(char16_t c)
{
    return byteFor(c) >= 0;
}

QString DecodeAnsi(QByteArrayView bytes)
{
    // Latin-1 but for 0x80-0x9F, which files seldom hold: those few are
    // put right after the fast widening.
    if (bytes.isEmpty())
        return QString(0, Qt::Uninitialized);
    QString out = QString::fromLatin1(bytes.data(), bytes.size());
    const unsigned char* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    unsigned char high = 0;
    for (qsizetype i = 0; i < n; ++i)
        high |= b[i];
    if (high & 0x80) {
        QChar* d = out.data();
        for (qsizetype i = 0; i < n; ++i)
            if (b[i] >= 0x80 && b[i] < 0xA0)
                d[i] = QChar(kHigh[b[i] - 0x80]);
    }
    return out;
}

namespace {

// Nothing below U+0300 combines with the character before it or has another
// composed form, so text without such a character is composed already.
constexpr char16_t kFirstComposing = 0x300;

bool mayCompose(QStringView text)
{
    const char16_t* chars = text.utf16();
    char16_t high = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        high = std::max(high, chars[i]);
    return high >= kFirstComposing;
}

}  // namespace

QStringView ComposedText(QStringView text, QString* storage)
{
    if (!mayCompose(text))
        return text;
    *storage = text.toString().normalized(QString::NormalizationForm_C);
    return *storage;
}

QByteArray EncodeAnsi(QStringView text, int* lost)
{
    QString composed;
    text = ComposedText(text, &composed);
    QByteArray out(text.size(), Qt::Uninitialized);
    char* d = out.data();
    const char16_t* chars = text.utf16();
    for (qsizetype i = 0; i < text.size(); ++i) {
        int b = byteFor(chars[i]);
        if (b < 0) {
            b = '?';
            if (lost)
                ++*lost;
        }
        d[i] = char(b);
    }
    return out;
}

QStringList SplitTextLines(const QString& text)
{
    QStringList lines;
    ForEachTextLine(text, [&](QStringView line) { lines.append(line.toString()); });
    return lines;
}

namespace {

const QString kLinkLoopText = QStringLiteral(
    "It is a symbolic link that cannot be resolved: its links lead round in a loop.");

// Why a file of this kind is no file to read or replace; empty for a regular file.
QString notAFileText(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("It is a folder, not a file.");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("It is a device, not a file.");
    if (S_ISFIFO(mode))
        return QStringLiteral("It is a named pipe (FIFO), not a file.");
    if (S_ISSOCK(mode))
        return QStringLiteral("It is a socket, not a file.");
    if (!S_ISREG(mode))
        return QStringLiteral("It is not a file.");
    return QString();
}

// Why a file could not be opened or read, from errno.
QString openErrorText(int code)
{
    switch (code) {
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("The file does not exist.");
    case EACCES:
    case EPERM:
        return QStringLiteral("Permission denied: the file may not be read.");
    case ELOOP:
        return kLinkLoopText;
    case EISDIR:
        return notAFileText(S_IFDIR);
    default:
        return qt_error_string(code) + u'.';
    }
}

bool setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

}  // namespace

QString FileTooLargeText(qint64 maxSize)
{
    return QStringLiteral("The file is larger than %1 MB, more than can be read.")
        .arg(maxSize / (1 << 20));
}

namespace {
void (*g_checkedHook)(const QString&) = nullptr;
}  // namespace

void SetFileCheckedHook(void (*hook)(const QString& path))
{
    g_checkedHook = hook;
}

int OpenFileForReading(const QString& path, QString* error, bool* missing)
{
    if (missing)
        *missing = false;
    const auto failWith = [&](int code) {
        if (missing)
            *missing = code == ENOENT;
        setError(error, openErrorText(code));
        return -1;
    };
    const QByteArray name = QFile::encodeName(path);
    struct stat st;
    // Looked at before it is opened: opening a device may already do something.
    if (::stat(name.constData(), &st) != 0)
        return failWith(errno);
    if (!S_ISREG(st.st_mode)) {
        setError(error, notAFileText(st.st_mode));
        return -1;
    }
    // Without blocking, and looked at again, in case the name was replaced
    // by a pipe in between.
    int fd;
    do
        fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return failWith(errno);
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const QString why = S_ISREG(st.st_mode) ? openErrorText(errno) : notAFileText(st.st_mode);
        ::close(fd);
        setError(error, why);
        return -1;
    }
    if (g_checkedHook)
        g_checkedHook(path);
    return fd;
}

QString FileWouldWaitText()
{
    return QStringLiteral("Reading the file would wait for data that may never come: it is not a "
                          "file that holds its data.");
}

namespace {

// How long reads of one file may wait in all for data that is not there
// yet; a file of stored data never makes them wait.
constexpr int kMostReadWaitMs = 250;

// One read at the file's position: the bytes read (0 at the end), or -1
// with *error set. A read that asks to be tried again is waited for,
// *waitedMs adding up the waits, until kMostReadWaitMs.
qint64 readSome(int fd, char* into, qint64 n, int* waitedMs, QString* error)
{
    for (;;) {
        const ssize_t got = ::read(fd, into, size_t(n));
        if (got >= 0)
            return got;
        const int code = errno;
        if (code == EINTR)
            continue;
        if (code != EAGAIN && code != EWOULDBLOCK) {
            setError(error, openErrorText(code));
            return -1;
        }
        if (*waitedMs >= kMostReadWaitMs) {
            setError(error, FileWouldWaitText());
            return -1;
        }
        // A file that says it is ready and still gives nothing counts a
        // millisecond a time, so this ends too.
        QElapsedTimer clock;
        clock.start();
        pollfd ready{fd, POLLIN, 0};
        (void)::poll(&ready, 1, std::min(20, kMostReadWaitMs - *waitedMs));
        *waitedMs += int(std::max<qint64>(1, clock.elapsed()));
    }
}

// Reads from fd until its end or most bytes, into *bytes (room first for
// expected bytes). False with *error set when a read fails.
bool readUpTo(int fd, qint64 expected, qint64 most, QByteArray* bytes, QString* error)
{
    QByteArray out;
    out.resize(qBound<qint64>(0, expected, most));
    qint64 got = 0;
    int waited = 0;
    while (got < most) {
        if (got == out.size())
            out.resize(qMin(most, qMax<qint64>(got * 2, 1 << 16)));
        const qint64 n = readSome(fd, out.data() + got, out.size() - got, &waited, error);
        if (n < 0)
            return false;
        if (n == 0)
            break;
        got += n;
    }
    out.resize(got);
    if (bytes)
        *bytes = std::move(out);
    return true;
}

// The size the file states, or 0.
qint64 statedSize(int fd)
{
    struct stat st;
    return ::fstat(fd, &st) == 0 ? qint64(st.st_size) : 0;
}

// What is read of a file that states a size of 0 at most, as a system file
// (/proc, /sys) does whatever it holds: the text such a file gives. One that
// gives more (some give bytes for ever) is refused as larger than this.
constexpr qint64 kUnstatedSizeAllowance = qint64(1) << 20;

// The most that is read of a file that states this size, within maxSize.
qint64 readLimit(qint64 stated, qint64 maxSize)
{
    return stated == 0 ? std::min(maxSize, kUnstatedSizeAllowance) : maxSize;
}

// The whole file from its position: at most maxSize bytes.
bool readWhole(int fd, qint64 maxSize, QByteArray* bytes, QString* error)
{
    const qint64 stated = statedSize(fd);
    if (stated > maxSize)
        return setError(error, FileTooLargeText(maxSize));
    maxSize = readLimit(stated, maxSize);
    // Past the limit whatever the size said: a file that grows while read,
    // or states too small a size, stops there too. Reads are of whole
    // pages, as some system files want them.
    const auto pages = [](qint64 n) { return (n + 4095) / 4096 * 4096; };
    QByteArray out;
    if (!readUpTo(fd, pages(stated + 1), pages(maxSize + 1), &out, error))
        return false;
    if (out.size() > maxSize)
        return setError(error, FileTooLargeText(maxSize));
    if (bytes)
        *bytes = std::move(out);
    return true;
}

// To the file's start; a file that cannot seek is read on from where it is.
bool rewind(int fd, QString* error)
{
    if (::lseek(fd, 0, SEEK_CUR) <= 0)
        return true;
    return ::lseek(fd, 0, SEEK_SET) == 0 || setError(error, openErrorText(errno));
}

}  // namespace

bool ReadFileBytes(const QString& path, qint64 maxSize, QByteArray* bytes, QString* error)
{
    if (bytes)
        bytes->clear();
    const int fd = OpenFileForReading(path, error);
    if (fd < 0)
        return false;
    const bool ok = readWhole(fd, maxSize, bytes, error);
    ::close(fd);
    return ok;
}

bool ReadFileHead(const QString& path, qint64 maxBytes, QByteArray* bytes, QString* error)
{
    if (bytes)
        bytes->clear();
    const int fd = OpenFileForReading(path, error);
    if (fd < 0)
        return false;
    const bool ok = readUpTo(fd, maxBytes, maxBytes, bytes, error);
    ::close(fd);
    return ok;
}

bool ReadOpenedFile(int fd, qint64 maxSize, QByteArray* bytes, QString* error, bool whole)
{
    if (bytes)
        bytes->clear();
    if (!rewind(fd, error))
        return false;
    return whole ? readWhole(fd, maxSize, bytes, error)
                 : readUpTo(fd, maxSize, maxSize, bytes, error);
}

bool CopyOpenedFile(int fd, int out, qint64 maxSize, QString* error)
{
    const qint64 stated = statedSize(fd);
    if (stated > maxSize)
        return setError(error, FileTooLargeText(maxSize));
    maxSize = readLimit(stated, maxSize);
    if (!rewind(fd, error))
        return false;
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    qint64 copied = 0;
    int waited = 0;
    for (;;) {
        const qint64 n = readSome(fd, buffer.data(), buffer.size(), &waited, error);
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        copied += n;
        if (copied > maxSize)
            return setError(error, FileTooLargeText(maxSize));
        for (qint64 done = 0; done < n;) {
            const ssize_t w = ::write(out, buffer.constData() + done, size_t(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0)
                return setError(error, w < 0 ? qt_error_string(errno) + u'.'
                                             : QStringLiteral("The copy could not be written completely."));
            done += w;
        }
    }
}

bool PathIsThere(const QString& path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

QString CannotReadText(const QString& first, const QString& path, const QString& why)
{
    return why.isEmpty() || !PathIsThere(path) ? first : first + u'\n' + why;
}

bool ReadTextFileLines(const QString& path, QStringList* lines, QString* error, qint64 maxSize)
{
    QByteArray bytes;
    if (!ReadFileBytes(path, maxSize, &bytes, error))
        return false;
    if (lines)
        *lines = SplitTextLines(DecodeAnsi(bytes));
    return true;
}

namespace {

// The file that a save replaces: a symbolic link is followed to its target,
// so the target is replaced and the link stays. Empty, with *error set, when
// the link cannot be resolved or the target is not a file that a rename may
// replace (a device, a pipe or a socket would become a plain file).
QString saveTarget(const QString& path, QString* error)
{
    QString target = QFileInfo(path).absoluteFilePath();
    for (int links = 0; QFileInfo(target).isSymLink(); ++links) {
        if (links == 40) {
            *error = kLinkLoopText;
            return QString();
        }
        target = QFileInfo(target).symLinkTarget();
    }
    struct stat st;
    if (::stat(QFile::encodeName(target).constData(), &st) == 0) {
        if (!S_ISDIR(st.st_mode))
            *error = notAFileText(st.st_mode);
        return error->isEmpty() ? target : QString();
    }
    if (errno == ELOOP) {
        *error = kLinkLoopText;
        return QString();
    }
    if (target != QFileInfo(path).absoluteFilePath() &&
        !QFileInfo(QFileInfo(target).absolutePath()).isDir()) {
        *error = QStringLiteral("It is a symbolic link to \"%1\", in a folder that does not exist.")
                     .arg(target);
        return QString();
    }
    return target;
}

}  // namespace

bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error)
{
    QString refused;
    const QString target = saveTarget(path, &refused);
    if (target.isEmpty()) {
        if (error)
            *error = refused;
        return false;
    }
    QSaveFile f(target);
    // Unbuffered, so a short write (disk full, size limit) shows here; a
    // buffered QSaveFile can commit a truncated file without an error.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    qsizetype done = 0;
    while (done < bytes.size()) {
        const qint64 n = f.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0) {
            if (error)
                *error = f.errorString().isEmpty() || f.error() == QFileDevice::NoError
                             ? QStringLiteral("The file could not be written completely.")
                             : f.errorString();
            f.cancelWriting();
            return false;
        }
        done += n;
    }
    if (!f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

struct CTextFileStream::Impl
{
    QSaveFile file;
    // Without sync: the file written under a name of its own, renamed at the end.
    int fd = -1;
    QByteArray temp;
    QByteArray target;
    bool sync = true;
    QByteArray buffer;
    QString error;
    bool failed = false;
};

namespace {
// Bytes gathered before they are written out.
constexpr qsizetype kStreamChunk = 1 << 20;

// A new file in the target's folder, named after it, created exclusively
// with the usual permissions (or the old file's): its descriptor, or -1 with
// errno set.
int createTemporary(const QByteArray& target, QByteArray* temp)
{
    struct stat old;
    const bool exists = ::stat(target.constData(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode)) {
        errno = EISDIR;
        return -1;
    }
    // Named after the target, cut (at a character's start) so that the
    // name with its ending fits where the target's own name fits.
    constexpr qsizetype kEnding = 12;  // '.', up to 7 digits, ".tmp"
    const qsizetype slash = target.lastIndexOf('/');
    qsizetype end = target.size();
    if (end - (slash + 1) > kMaxFileNameBytes - kEnding) {
        end = slash + 1 + kMaxFileNameBytes - kEnding;
        while (end > slash + 1 && (target[end] & 0xC0) == 0x80)
            --end;
    }
    const QByteArray stem = target.left(end);
    for (int attempt = 0; attempt < 100; ++attempt) {
        *temp = stem + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36) +
                ".tmp";
        const int fd = ::open(temp->constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd >= 0 && exists)
            ::fchmod(fd, old.st_mode & 07777);
        return fd;
    }
    return -1;
}
}  // namespace

bool ReplaceFileWithCopy(int fd, const QString& path, qint64 maxSize, QString* error)
{
    const QByteArray target = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    QByteArray temp;
    const int out = createTemporary(target, &temp);
    if (out < 0)
        return setError(error, qt_error_string(errno) + u'.');
    QString why;
    bool ok = CopyOpenedFile(fd, out, maxSize, &why);
    if (ok && ::fsync(out) != 0) {
        ok = false;
        why = qt_error_string(errno) + u'.';
    }
    struct stat made {};
    if (ok && ::fstat(out, &made) != 0) {
        ok = false;
        why = qt_error_string(errno) + u'.';
    }
    if (::close(out) != 0 && ok) {
        ok = false;
        why = qt_error_string(errno) + u'.';
    }
    // In a folder others may write, the new file's name can be taken from
    // it before the rename: what is put in place must be the file written.
    const QString taken = QStringLiteral("Another program took the new file from the folder before it was put in "
                                         "place.");
    if (ok && ::rename(temp.constData(), target.constData()) != 0) {
        ok = false;
        why = errno == ENOENT ? taken : qt_error_string(errno) + u'.';
    }
    if (!ok) {
        ::unlink(temp.constData());
        return setError(error, why);
    }
    struct stat placed {};
    if (::lstat(target.constData(), &placed) != 0 || placed.st_dev != made.st_dev || placed.st_ino != made.st_ino)
        return setError(error, taken);
    return true;
}

CTextFileStream::CTextFileStream() : d(new Impl) {}

CTextFileStream::~CTextFileStream()
{
    Cancel();
    delete d;
}

void CTextFileStream::Cancel()
{
    if (d->file.isOpen())
        d->file.cancelWriting();
    if (d->fd >= 0) {
        ::close(d->fd);
        ::unlink(d->temp.constData());
        d->fd = -1;
    }
}

bool CTextFileStream::Open(const QString& path, QString* error, Sync sync)
{
    Cancel();
    QString refused;
    const QString target = saveTarget(path, &refused);
    if (target.isEmpty()) {
        if (error)
            *error = refused;
        return false;
    }
    d->buffer.clear();
    d->buffer.reserve(kStreamChunk + kStreamChunk / 4);
    d->failed = false;
    d->sync = sync == Sync::File;
    if (!d->sync) {
        d->target = QFile::encodeName(target);
        d->fd = createTemporary(d->target, &d->temp);
        if (d->fd < 0) {
            if (error)
                *error = qt_error_string(errno);
            return false;
        }
        return true;
    }
    d->file.setFileName(target);
    // Unbuffered, so a short write shows here (as WriteFileAtomically).
    if (!d->file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (error)
            *error = d->file.errorString();
        return false;
    }
    return true;
}

void CTextFileStream::Write(QStringView text, int* lost)
{
    AppendTextFileBytes(&d->buffer, text, lost);
    if (d->buffer.size() >= kStreamChunk)
        Flush();
}

void CTextFileStream::WriteBytes(QByteArrayView bytes)
{
    // Nothing gathered before them: the bytes go to the file as they are,
    // not copied into the buffer first.
    if (d->buffer.isEmpty()) {
        WriteOut(bytes.data(), bytes.size());
        return;
    }
    d->buffer.append(bytes);
    if (d->buffer.size() >= kStreamChunk)
        Flush();
}

bool CTextFileStream::WriteOut(const char* bytes, qsizetype size)
{
    qsizetype done = 0;
    while (!d->failed && done < size) {
        qint64 n = 0;
        if (d->sync) {
            n = d->file.write(bytes + done, size - done);
            if (n <= 0)
                d->error = d->file.errorString().isEmpty() || d->file.error() == QFileDevice::NoError
                               ? QStringLiteral("The file could not be written completely.")
                               : d->file.errorString();
        } else if (d->fd >= 0) {
            n = ::write(d->fd, bytes + done, size_t(size - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                d->error = n < 0 ? qt_error_string(errno)
                                 : QStringLiteral("The file could not be written completely.");
        }
        if (n <= 0)
            d->failed = true;
        else
            done += n;
    }
    return !d->failed;
}

bool CTextFileStream::Flush()
{
    WriteOut(d->buffer.constData(), d->buffer.size());
    // The buffer keeps its room for the next piece.
    d->buffer.resize(0);
    return !d->failed;
}

bool CTextFileStream::Commit(QString* error)
{
    if (!d->file.isOpen() && d->fd < 0) {
        if (error)
            *error = QStringLiteral("The file was not opened.");
        return false;
    }
    if (!Flush()) {
        Cancel();
        if (error)
            *error = d->error;
        return false;
    }
    if (!d->sync) {
        const int fd = d->fd;
        d->fd = -1;
        int code = ::close(fd) == 0 ? 0 : errno;
        // A rename over an existing file makes ext4 write the new one out at
        // once (its auto_da_alloc rule), which costs far more than the
        // writing: the old name is removed first, so the rename only gives
        // the new file its name. The name holds the old file, then none,
        // then the whole new one; never a part of either.
        // A name that cannot be removed is left to the rename, which
        // replaces it or says why it cannot.
        if (code == 0)
            (void)::unlink(d->target.constData());
        if (code == 0 && ::rename(d->temp.constData(), d->target.constData()) != 0)
            code = errno;
        if (code != 0) {
            ::unlink(d->temp.constData());
            if (error)
                *error = qt_error_string(code);
            return false;
        }
        return true;
    }
    if (!d->file.commit()) {
        if (error)
            *error = d->file.errorString();
        return false;
    }
    return true;
}

QByteArray TextFileBytes(QStringView text, int* lost)
{
    QByteArray out;
    AppendTextFileBytes(&out, text, lost);
    return out;
}

// Encoded with CR LF in one pass into room for the longest result, then cut
// to what was written.
void AppendTextFileBytes(QByteArray* out, QStringView text, int* lost)
{
    const qsizetype start = out->size();
    out->resize(start + kTextFileBytesPerChar * text.size());
    char* const begin = out->data() + start;
    out->resize(start + (EncodeTextFileBytes(begin, text, lost) - begin));
}

namespace {

// The bytes of text; with compose set, the rest of the text is composed from
// the character before the first one that may compose (every character before
// it, a line feed aside, took one byte).
char* encodeTextFileBytes(char* d, QStringView text, int* lost, bool compose)
{
    const char16_t* chars = text.utf16();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
#if defined(__SSE2__)
        // Eight characters at a time while they are ASCII and no line feed.
        const __m128i high = _mm_set1_epi16(short(0xFF80));
        const __m128i feed = _mm_set1_epi16(short(u'\n'));
        while (n - i >= 8) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chars + i));
            const __m128i ascii = _mm_cmpeq_epi16(_mm_and_si128(v, high), _mm_setzero_si128());
            const __m128i plain = _mm_andnot_si128(_mm_cmpeq_epi16(v, feed), ascii);
            if (_mm_movemask_epi8(plain) != 0xFFFF)
                break;
            _mm_storel_epi64(reinterpret_cast<__m128i*>(d), _mm_packus_epi16(v, v));
            d += 8;
            i += 8;
        }
        if (i >= n)
            break;
#endif
        const char16_t c = chars[i];
        if (c < 0x80 && c != u'\n') {
            *d++ = char(c);
            continue;
        }
        if (c == u'\n') {
            d = PutLineEnd(d);
            continue;
        }
        if (compose && c >= kFirstComposing) {
            if (i > 0 && chars[i - 1] != u'\n') {
                --i;
                --d;
            }
            const QString composed =
                text.sliced(i).toString().normalized(QString::NormalizationForm_C);
            return encodeTextFileBytes(d, composed, lost, false);
        }
        int b = byteFor(c);
        if (b < 0) {
            b = '?';
            if (lost)
                ++*lost;
        }
        *d++ = char(b);
    }
    return d;
}

}  // namespace

char* EncodeTextFileBytes(char* d, QStringView text, int* lost)
{
    return encodeTextFileBytes(d, text, lost, true);
}

char* EncodeComposedTextFileBytes(char* d, QStringView text, int* lost)
{
    return encodeTextFileBytes(d, text, lost, false);
}

bool WriteTextFile(const QString& path, QStringView text, int* lost, QString* error)
{
    return WriteFileAtomically(path, TextFileBytes(text, lost), error);
}

bool WriteFileNoFollow(const QString& path, const QByteArray& bytes, QString* error)
{
    auto fail = [&](int code) {
        if (error)
            *error = qt_error_string(code);
        return false;
    };
    QByteArray temp = QFile::encodeName(path) + ".XXXXXX";
    // mkostemp opens with O_CREAT | O_EXCL: a link under the new name fails it.
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return fail(errno);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int code = n < 0 ? errno : ENOSPC;
            ::close(fd);
            ::unlink(temp.constData());
            return fail(code);
        }
        done += n;
    }
    if (::close(fd) != 0) {
        const int code = errno;
        ::unlink(temp.constData());
        return fail(code);
    }
    // rename replaces a link itself, not what it points to.
    if (::rename(temp.constData(), QFile::encodeName(path).constData()) != 0) {
        const int code = errno;
        ::unlink(temp.constData());
        return fail(code);
    }
    return true;
}

bool WriteTextFileNoFollow(const QString& path, QStringView text, int* lost, QString* error)
{
    return WriteFileNoFollow(path, TextFileBytes(text, lost), error);
}
