/*
 * Shows an empty main window titled TAVRO-3 and runs Qt's event loop until it ends.
 */
#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TAVRO-3"));
    QMainWindow frame;
    frame.setWindowTitle(QStringLiteral("TAVRO-3"));
    frame.setMinimumSize(640, 500);
    frame.show();
    return app.exec();
}
