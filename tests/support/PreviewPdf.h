#pragma once

#include "report/screens/ReportPreviewDialog.h"

#include <QApplication>
#include <QString>
#include <QTimer>

// Saves the next report preview that opens as a PDF and closes it (header only: the
// support library does not link the report screens, the GUI tests that use it do).
inline void savePreviewAsPdf(QObject *owner, const QString &pdf)
{
    auto *timer = new QTimer(owner);
    QObject::connect(timer, &QTimer::timeout, owner, [timer, pdf] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *p = qobject_cast<ReportPreviewDialog *>(w);
            if (p && p->isVisible()) {
                timer->stop();
                timer->deleteLater();
                p->savePdf(pdf);
                p->reject();
                return;
            }
        }
    });
    timer->start(50);
}
