// The window tests need a QApplication for their whole run. Without a
// display they run on Qt's offscreen platform.
#include <QApplication>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(u"Orbel Utilities"_s);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
