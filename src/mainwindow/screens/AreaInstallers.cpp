/*
 * Lists the functions through which each area wires itself into the main window, in the order they
 * are returned, frame screens first.
 */
#include "mainwindow/screens/AreaInstallers.h"

#include "mainwindow/screens/ContactsArea.h"
#include "mainwindow/screens/DocumentRegisterArea.h"
#include "mainwindow/screens/ExcelArea.h"
#include "mainwindow/screens/ExamListArea.h"
#include "mainwindow/screens/FrameCommands.h"
#include "mainwindow/screens/InvoiceArea.h"
#include "mainwindow/screens/MoneyArea.h"
#include "mainwindow/screens/OfficialPrintsArea.h"
#include "mainwindow/screens/ReminderArea.h"
#include "mainwindow/screens/TeacherArea.h"
#include "mainwindow/screens/TraineeArea.h"

// One line per area; an area that has not landed yet leaves its commands disabled.
QList<AreaInstaller> areaInstallers()
{
    // Each entry is a plain function converted to AreaInstaller; an area is added by including its
    // header and naming its function here.
    return {
        installFrameScreens,
        installTraineeArea,
        installMoneyArea,
        installInvoiceArea,
        installTeacherArea,
        installExamListArea,
        installContactsArea,
        installReminderArea,
        installExcelArea,
        installDocumentRegisterArea,
        installOfficialPrintsArea,
    };
}
