/*
 * Helpers for fixture files and for conditions a test needs only for a while. The classes change
 * state of the whole process, such as locale, file size limit or profile path, or fork a child,
 * and undo it when destroyed, so keep their scope small.
 */
#include "TestUtil.h"

#include "platform/Profile.h"

#include <QFile>
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>

QString TestDataPath(const QString& name)
{
    return QStringLiteral(TAVRO_TEST_DATA) + u'/' + name;
}

QString WriteTestFile(const QTemporaryDir& dir, const QString& name, const QByteArray& content)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(content);
    return path;
}

CommaLocale::CommaLocale()
{
    // Copied at once, since a later setlocale call may overwrite the returned string.
    m_old = std::setlocale(LC_ALL, nullptr);
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE"}) {
        if (std::setlocale(LC_ALL, name)) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "%.1f", 0.5);
            // 0.5 prints as "0,5" when the locale really uses a comma, so the separator is at
            // index 1.
            if (buf[1] == ',') {
                m_ok = true;
                return;
            }
        }
    }
    std::setlocale(LC_ALL, m_old.constData());
}

CommaLocale::~CommaLocale()
{
    std::setlocale(LC_ALL, m_old.constData());
}

#include <csignal>
#include <sys/resource.h>

FileSizeLimit::FileSizeLimit(long bytes)
{
    // Past the limit the default action of SIGXFSZ ends the process; ignored, the write fails with
    // an error instead.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit lim{};
    if (getrlimit(RLIMIT_FSIZE, &lim) != 0)
        return;
    m_oldCur = lim.rlim_cur;
    // Only the soft limit is lowered, so release() can raise it again without root.
    lim.rlim_cur = rlim_t(bytes);
    m_active = setrlimit(RLIMIT_FSIZE, &lim) == 0;
}

void FileSizeLimit::release()
{
    if (!m_active)
        return;
    rlimit lim{};
    getrlimit(RLIMIT_FSIZE, &lim);
    lim.rlim_cur = rlim_t(m_oldCur);
    setrlimit(RLIMIT_FSIZE, &lim);
    m_active = false;
}

TemporaryProfile::TemporaryProfile()
{
    SetProfilePath(path());
}

TemporaryProfile::~TemporaryProfile()
{
    SetProfilePath(QString());
}

QString TemporaryProfile::path() const
{
    return m_dir.filePath(QStringLiteral("profile.ini"));
}

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

unsigned OtherUserLoop::Uid()
{
    return ::geteuid() == 0 ? 65534u : unsigned(::geteuid());
}

int OtherUserLoop::forkChild()
{
    const pid_t child = ::fork();
    if (child != 0)
        return child;
    // Ends with the test, whatever happens to it.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The group goes first: once the user is no longer root, setgid would be refused.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
        ::_exit(2);
    return 0;
}

OtherUserLoop::~OtherUserLoop()
{
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        // Waiting collects the killed child, so no zombie is left.
        int status = 0;
        ::waitpid(m_pid, &status, 0);
    }
}
