/*
 * Polls every 20 ms for the active modal dialog named memoEditor, then stops polling, records its
 * memo text, puts the answer in and accepts the box, so one object answers one box.
 */
#include "support/MemoBoxAnswer.h"

#include <QApplication>
#include <QDialog>
#include <QPlainTextEdit>

using namespace Qt::StringLiterals;

MemoBoxAnswer::MemoBoxAnswer(QString text, QObject *parent) : QObject(parent), m_text(std::move(text))
{
    connect(&m_timer, &QTimer::timeout, this, &MemoBoxAnswer::poll);
    m_timer.start(20);
}

void MemoBoxAnswer::poll()
{
    auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    if (!box || box->objectName() != u"memoEditor"_s)
        return;
    m_timer.stop();
    if (auto *memo = box->findChild<QPlainTextEdit *>(u"memo"_s)) {
        m_shown = memo->toPlainText();
        memo->setPlainText(m_text);
        m_answered = true;
    }
    // The box is accepted even when it has no memo child, and answered() then stays false.
    box->accept();
}
