#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // TAVRO_TEST_SCREEN=<width>x<height> runs the program on one screen of
    // that size (the offscreen platform's screens come from a file).
    QByteArray platform = "offscreen";
    const QString screen = qEnvironmentVariable("TAVRO_TEST_SCREEN");
    const auto size = QRegularExpression(QStringLiteral("^(\\d+)x(\\d+)$")).match(screen);
    const QString path = QDir::temp().filePath(
        QStringLiteral("tavro-screen-%1-%2.json").arg(screen).arg(QCoreApplication::applicationPid()));
    if (size.hasMatch()) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(QStringLiteral("{\"screens\": [{\"name\": \"screen\", \"x\": 0, \"y\": 0, "
                                      "\"width\": %1, \"height\": %2, \"logicalDpi\": 96, "
                                      "\"logicalBaseDpi\": 96, \"dpr\": 1}]}")
                           .arg(size.captured(1), size.captured(2))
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
