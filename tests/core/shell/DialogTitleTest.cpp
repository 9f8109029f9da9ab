/*
 * withoutAccelerators removes single '&' accelerator marks and turns each doubled '&&' into one
 * '&'. dialogTitle does the same and also removes a trailing ellipsis together with the space
 * before it.
 */
#include "core/shell/DialogTitle.h"

#include <gtest/gtest.h>

using namespace horvik::core;

TEST(DialogTitle, AcceleratorMarksGoAndDoubledOnesStayAsOne) {
    struct Case {
        const char* text;
        const char* shown;
    };
    // Marks are read in pairs from the left: "&&&Both" is a doubled mark followed by a single one,
    // giving "&Both", and a lone '&' at the end disappears.
    const Case cases[] = {
        {"&Open...", "Open..."},
        {"Save &As...", "Save As..."},
        {"Tom && Jerry", "Tom & Jerry"},
        {"&&&Both", "&Both"},
        {"A&&&&B", "A&&B"},
        {"Trailing&", "Trailing"},
        {"&", ""},
        {"", ""},
        {"No marks", "No marks"},
        {"&\xc3\x9c"
         "ber",
         "\xc3\x9c"
         "ber"}, // a mark before a multi-byte letter takes no byte of it
    };
    for (const Case& c : cases) {
        EXPECT_EQ(withoutAccelerators(c.text), c.shown) << c.text;
    }
}

TEST(DialogTitle, MenuCaptionsBecomeTitlesWithoutTheirEllipsis) {
    EXPECT_EQ(dialogTitle("&Open..."), "Open");
    EXPECT_EQ(dialogTitle("Save &As..."), "Save As");
    // A one-character ellipsis is removed like three dots, together with the space before it.
    EXPECT_EQ(dialogTitle("Export to &XML \xe2\x80\xa6"), "Export to XML");
    EXPECT_EQ(dialogTitle("Fish && Chips"), "Fish & Chips");
    // Dots that are not at the end of the caption stay.
    EXPECT_EQ(dialogTitle("Wait... what"), "Wait... what");
    EXPECT_EQ(dialogTitle("..."), "");
}
