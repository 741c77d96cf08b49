// The baseline of the start-up and memory measurements: a bare Qt Widgets window with nothing in
// it, either borderless like the splash screen and of the size given, or maximised like the main
// screen. It links Qt Widgets alone.
// Usage: barewindow <width> <height> | barewindow --maximised
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    QWidget window;
    if (arguments.value(1) == QLatin1String("--maximised")) {
        window.showMaximized();
    } else {
        window.setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
        window.setFixedSize(arguments.value(1, QStringLiteral("479")).toInt(),
                            arguments.value(2, QStringLiteral("346")).toInt());
        window.show();
    }
    return app.exec();
}
