#include "text/FillText.h"

#include <gtest/gtest.h>

using orbel::FillText;

TEST(FillText, PutsValuesInTheirPlaces) {
    struct Case {
        std::string_view text;
        std::initializer_list<std::string_view> values;
        std::string filled;
    };
    const Case cases[] = {
        {"ファイル %1 が見つかりません", {"a.txt"}, "ファイル a.txt が見つかりません"},
        {"%2 と %1", {"前", "後"}, "後 と 前"},
        {"%1%1", {"x"}, "xx"},
        // A value is never searched again, so a name that holds a
        // placeholder stays as it is.
        {"%1 / %2", {"%2", "b"}, "%2 / b"},
        // Placeholders without a value and other percent signs stay.
        {"100% %3 %", {"a"}, "100% %3 %"},
        {"%0 %a %", {}, "%0 %a %"},
    };
    for (const Case& c : cases) EXPECT_EQ(FillText(c.text, c.values), c.filled) << c.text;
}
