// File > New: counts out of range are refused with their range and the dialog stays open.
#include "NewSetupDialog.h"
#include "support/UiTestSupport.h"

#include <QLineEdit>

#include <gtest/gtest.h>

TEST(NewSetupDialog, RefusesCountsOutOfRangeWithTheRangeAndTakesGoodOnes) {
    uitest::MessageRecorder messages;
    CNewSetupDialog dialog;
    dialog.show();
    // "9" lies above the fraction range, "0" below it, and "two" is no integer; each is refused,
    // and the dialog stays shown without an accepted result.
    for (const char* typed : {"9", "0", "two"}) {
        SCOPED_TRACE(typed);
        dialog.FractionsEdit()->setText(typed);
        dialog.accept();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_NE(dialog.result(), QDialog::Accepted);
    }
    // There is one message per refused entry. Only the first is checked: it starts with the
    // field's name and ends with its range of 1 to 8.
    ASSERT_EQ(messages.Messages().size(), 3u);
    EXPECT_TRUE(messages.Messages()[0].endsWith("Please enter an integer between 1 and 8."))
        << messages.Messages()[0].toStdString();
    EXPECT_TRUE(messages.Messages()[0].startsWith("Number of fractions")) << messages.Messages()[0].toStdString();
    // Refused entries leave the fraction count at 1.
    EXPECT_EQ(dialog.Fractions(), 1);

    dialog.FractionsEdit()->setText("8");
    // With 8 fractions, one more message comes, and it gives the layers' range of 1 to 12 for the
    // 13 typed.
    dialog.LayersEdit()->setText("13");
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(messages.Messages().size(), 4u);
    EXPECT_TRUE(messages.Messages()[3].endsWith("between 1 and 12.")) << messages.Messages()[3].toStdString();

    // Spaces around the number are taken, and 12 at the top of the range passes without adding a
    // message.
    dialog.LayersEdit()->setText(" 12 ");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Fractions(), 8);
    EXPECT_EQ(dialog.Layers(), 12);
    EXPECT_EQ(messages.Messages().size(), 4u);
}
