/*
 * Builds the main window's Qt style sheet for a named colour scheme. Nine colours are picked: the
 * first palette by default, or another palette when the name is exactly "Black" or "Silver". They
 * are then put into one template that styles the ribbon, ribbon groups, navigation buttons, status
 * bar and the trainee header label.
 */
#include "mainwindow/screens/MainWindowStyle.h"

using namespace Qt::StringLiterals;

namespace MainWindowStyle {

QString sheet(const QString &scheme)
{
    struct Colours
    {
        const char *ribbon, *ribbonText, *group, *caption, *nav, *navChecked, *navText, *status, *statusText;
    };
    // The default palette applies to "Blue" and to any other name, including an empty or misspelt
    // one, because only exact matches below replace it.
    Colours c{"#dbe7f6", "#15428b", "#eaf1fb", "#3e6aaa", "#c4d8f1", "#ffd87a", "#15428b", "#c4d8f1", "#15428b"};
    if (scheme == u"Black"_s)
        c = {"#3b3b3b", "#f0f0f0", "#4a4a4a", "#d0d0d0", "#2f2f2f", "#f4b942", "#f0f0f0", "#2b2b2b", "#e0e0e0"};
    else if (scheme == u"Silver"_s)
        c = {"#e6e8ec", "#3c3c3c", "#f2f3f5", "#6a6f78", "#d7dae0", "#ffd87a", "#333333", "#d7dae0", "#333333"};
    // The placeholders follow the struct's field order: %1 ribbon, %2 ribbonText, %3 group, %4
    // caption, %5 nav, %6 navChecked, %7 navText, %8 status and %9 statusText. The multi-argument
    // arg() fills all nine in one pass, so colour text is never scanned again for markers.
    return QStringLiteral(
               "Ribbon QTabBar::tab { padding: 4px 14px; color: %2; }"
               "Ribbon QTabBar::tab:selected { background: %3; }"
               "Ribbon > QStackedWidget { background: %3; }"
               "Ribbon { background: %1; }"
               "QFrame#RibbonGroup { background: %3; border: 1px solid %4; border-radius: 3px; }"
               "QLabel#RibbonGroupCaption { color: %4; font-size: 8pt; }"
               "QPushButton#NavGroupButton { background: %5; color: %7; text-align: left; padding: 4px 8px;"
               " border: 1px solid %4; font-weight: bold; }"
               "QPushButton#NavGroupButton:checked { background: %6; color: #222; }"
               "QStatusBar { background: %8; color: %9; }"
               "QStatusBar QLabel { color: %9; padding: 0 6px; }"
               "QLabel#cxHeader1 { background: %5; color: %7; padding: 3px; font-weight: bold; }")
        .arg(QString::fromLatin1(c.ribbon), QString::fromLatin1(c.ribbonText), QString::fromLatin1(c.group),
             QString::fromLatin1(c.caption), QString::fromLatin1(c.nav), QString::fromLatin1(c.navChecked),
             QString::fromLatin1(c.navText), QString::fromLatin1(c.status), QString::fromLatin1(c.statusText));
}

} // namespace MainWindowStyle
