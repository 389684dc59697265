#pragma once

#include <QString>

class QWidget;

// Pictures of screens and printed pages, for a look by eye. They are made only when
// the environment variable VN7_SHOTS names a folder (a relative one lies under the
// test's working folder in the build tree); otherwise nothing is written.
namespace Shots {

// The folder asked for, created; empty when no pictures are wanted.
QString folder();
// Saves a picture of the widget as <folder>/<name>; true also when none is wanted.
bool save(QWidget *widget, const QString &name);
// Page images of a PDF (pdftoppm) as <folder>/<stem>-<page>.png, or the first page
// alone as <folder>/<stem>.png.
void savePdfPages(const QString &pdf, const QString &stem, bool firstPageOnly = false);

} // namespace Shots
