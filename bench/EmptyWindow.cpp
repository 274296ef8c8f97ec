// The floor for any Qt Widgets program: an application showing one empty
// window. The window start-up comparison measures against it.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.show();
    return QApplication::exec();
}
