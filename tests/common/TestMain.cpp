#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // TAVRO_TEST_SCREEN=<width>x<height>[@<dpi>] runs the program on one
    // screen of that size in pixels (the offscreen platform's screens come
    // from a file). A dpi above 96 scales the windows as a desktop set to
    // that many dots per inch does: 144 makes the pixels 1.5 times larger.
    QByteArray platform = "offscreen";
    const QString screen = qEnvironmentVariable("TAVRO_TEST_SCREEN");
    const auto size = QRegularExpression(QStringLiteral("^(\\d+)x(\\d+)(?:@(\\d+))?$")).match(screen);
    const QString path = QDir::temp().filePath(
        QStringLiteral("tavro-screen-%1-%2.json").arg(screen).arg(QCoreApplication::applicationPid()));
    if (size.hasMatch()) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(QStringLiteral("{\"screens\": [{\"name\": \"screen\", \"x\": 0, \"y\": 0, "
                                      "\"width\": %1, \"height\": %2, \"logicalDpi\": %3, "
                                      "\"logicalBaseDpi\": 96, \"dpr\": 1}]}")
                           .arg(size.captured(1), size.captured(2),
                                size.captured(3).isEmpty() ? QStringLiteral("96") : size.captured(3))
                           .toUtf8());
        file.close();
        platform += ":configfile=" + QFile::encodeName(path);
    }
    qputenv("QT_QPA_PLATFORM", platform);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    if (size.hasMatch())
        QFile::remove(path);
    return result;
}
