// The window's place and outer sizes, frame included, as the system measures
// the frame where it does (Windows) and as the window manager draws it
// elsewhere.
#include <QTest>

#include <gtest/gtest.h>

#include "tests/ui/QtPrinters.h"
#include "tests/ui/ShownForm.h"
#include "ui/UtilMain.h"
#include "ui/WindowFrame.h"

namespace orbel::test {
namespace {

using WindowPlaceTest = ShownFormTest;

TEST_F(WindowPlaceTest, OpensAt208By107WithItsOuterSizeAndKeepsItsSmallestOuterSize) {
    EXPECT_TRUE(QTest::qWaitFor([this] { return OuterRect(*form) == QRect(208, 107, 568, 466); }))
        << testing::PrintToString(OuterRect(*form));

    form->resize(100, 100);
    EXPECT_TRUE(QTest::qWaitFor([this] { return OuterSize(*form) == QSize(560, 460); }))
        << testing::PrintToString(OuterSize(*form));
}

}  // namespace
}  // namespace orbel::test
