// The program's printer service with the real page setup dialog (File > Print Setup), driven as
// the user does: the orientation he chooses stays when he confirms and is dropped when he cancels,
// and a reset brings portrait back.
#include "richtext/PrinterService.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPageSetupDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The radio button of the dialog labelled with the text (without its mnemonic).
QRadioButton* Radio(QDialog& dialog, const QString& label) {
    for (QRadioButton* radio : dialog.findChildren<QRadioButton*>())
        if (radio->text().remove(u'&') == label)
            return radio;
    return nullptr;
}

// Runs the service's page setup while a timer answers the dialog as it opens: Landscape chosen,
// then OK or Cancel. Whether the dialog was seen at all, and the service's answer.
struct SetupRun {
    bool dialogSeen = false;
    bool confirmed = false;
};

SetupRun RunPageSetup(CPrinterService& service, QDialogButtonBox::StandardButton button) {
    SetupRun run;
    QTimer answerer;
    answerer.setInterval(10);
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QPageSetupDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        answerer.stop();
        run.dialogSeen = true;
        if (QRadioButton* landscape = Radio(*dialog, QStringLiteral("Landscape")))
            landscape->click();
        else
            ADD_FAILURE() << "no Landscape choice";
        QPushButton* press = nullptr;
        for (auto* box : dialog->findChildren<QDialogButtonBox*>())
            if (QPushButton* found = box->button(button))
                press = found;
        if (press)
            press->click();
        else
            dialog->reject();
    });
    answerer.start();
    run.confirmed = service.PageSetup(nullptr);
    return run;
}

TEST(PrinterServiceTest, PageSetupKeepsTheChosenOrientationOnlyWhenConfirmed) {
    const struct Case {
        const char* name;
        QDialogButtonBox::StandardButton button;
        bool confirmed;
        QPageLayout::Orientation orientation;
    } cases[] = {
        {"OK", QDialogButtonBox::Ok, true, QPageLayout::Landscape},
        {"Cancel", QDialogButtonBox::Cancel, false, QPageLayout::Portrait},
    };
    for (const Case& c : cases) {
        CPrinterService service;
        ASSERT_EQ(service.GetOrientation(), QPageLayout::Portrait) << c.name;
        const SetupRun run = RunPageSetup(service, c.button);
        EXPECT_TRUE(run.dialogSeen) << c.name;
        EXPECT_EQ(run.confirmed, c.confirmed) << c.name;
        EXPECT_EQ(service.GetOrientation(), c.orientation) << c.name;
        // The next command starts from the printer's defaults in portrait.
        service.ResetPrinterSettings(service.GetCurrentPrinterName());
        EXPECT_EQ(service.GetOrientation(), QPageLayout::Portrait) << c.name;
    }
}

} // namespace
