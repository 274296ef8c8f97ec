// The floor for any Qt Widgets program: an application showing one empty
// window. The window start-up comparison measures against it. With
// --label the window shows one line of Japanese text instead, the floor for
// a window that draws text: the font is found and loaded and glyphs drawn.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const bool label = QApplication::arguments().contains(QStringLiteral("--label"));
    QWidget empty;
    QLabel text(QStringLiteral("人格基本ファイルの選択"));
    QWidget& window = label ? static_cast<QWidget&>(text) : empty;
    window.show();
    return QApplication::exec();
}
