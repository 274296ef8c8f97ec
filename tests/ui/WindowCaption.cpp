/*
 * On X11 this asks xprop for the window's _NET_WM_NAME, cuts the quoted caption out of the answer
 * and undoes xprop's escapes; on other platforms it returns the window's title. If xprop fails or
 * prints no quoted caption, a test failure is recorded and an empty string is returned.
 */
#include "tests/ui/WindowCaption.h"

#include <QGuiApplication>
#include <QProcess>
#include <QWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orbel::test {

namespace {

// xprop writes the bytes of a string that are not printable ASCII as octal
// escapes ("\346\203\205"), and a backslash or quote after a backslash.
QString Unescaped(const QString& quoted) {
    const QByteArray text = quoted.toUtf8();
    QByteArray bytes;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Three octal digits must follow the backslash, so "\101" at i = 0 needs a size of at
        // least 4 and yields the byte 65.
        if (text[i] == '\\' && i + 3 < text.size() && QByteArray("01234567").contains(text[i + 1])) {
            bytes += char(text.mid(i + 1, 3).toInt(nullptr, 8));
            i += 3;
        } else if (text[i] == '\\' && i + 1 < text.size()) {
            // Any other escaped byte is kept as it stands, without its backslash.
            bytes += text[++i];
        } else {
            bytes += text[i];
        }
    }
    // Escaped bytes may be parts of one UTF-8 character, so decoding waits until all of them are
    // joined.
    return QString::fromUtf8(bytes);
}

}  // namespace

QString ShownCaption(const QWidget& window) {
    if (QGuiApplication::platformName() != u"xcb"_s) return window.windowTitle();
    QProcess xprop;
    xprop.start(u"xprop"_s, {u"-id"_s, QString::number(window.winId()), u"_NET_WM_NAME"_s});
    if (!xprop.waitForFinished() || xprop.exitCode() != 0) {
        ADD_FAILURE() << "xprop could not read the caption";
        return {};
    }
    // _NET_WM_NAME(UTF8_STRING) = "caption"
    const QString answer = QString::fromUtf8(xprop.readAllStandardOutput()).trimmed();
    const qsizetype open = answer.indexOf(u'"');
    if (open < 0 || !answer.endsWith(u'"')) {
        ADD_FAILURE() << "no caption in: " << answer.toStdString();
        return {};
    }
    // This keeps what lies between the first quote and the last one, leaving out both quotes.
    return Unescaped(answer.mid(open + 1, answer.size() - open - 2));
}

}  // namespace orbel::test
