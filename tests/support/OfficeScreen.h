#pragma once

#include <QApplication>
#include <QtTest/QtTest>

// The offscreen platform's screen is 800x600 unless told otherwise; screens are
// checked on the office's smallest one, 1366x768. Call before QApplication exists.
namespace OfficeScreen {
void use();
} // namespace OfficeScreen

// A test's main() on the office screen.
#define VN7_OFFICE_SCREEN_MAIN(TestClass)                                                                              \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        OfficeScreen::use();                                                                                           \
        QApplication app(argc, argv);                                                                                  \
        TestClass test;                                                                                                \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
