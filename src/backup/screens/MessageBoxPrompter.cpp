/*
 * Implements the prompter with modal message boxes owned by the window and titled with its title.
 * The QObject lives on the thread that built it. Each question called from another thread is run
 * there through a blocking queued call, so the worker waits until the user has clicked. m_window
 * is a QPointer, so once the window is destroyed the boxes simply have no parent or title.
 */
#include "backup/screens/MessageBoxPrompter.h"

#include <QMessageBox>
#include <QPushButton>
#include <QThread>

using namespace Qt::StringLiterals;

MessageBoxPrompter::MessageBoxPrompter(QWidget *window) : QObject(window), m_window(window) {}

void MessageBoxPrompter::information(const QString &text)
{
    QMessageBox::information(m_window, m_window ? m_window->windowTitle() : QString(), text);
}

void MessageBoxPrompter::error(const QString &text)
{
    QMessageBox::critical(m_window, m_window ? m_window->windowTitle() : QString(), text);
}

UserPrompter::OverwriteAnswer MessageBoxPrompter::askOverwrite(const QString &filePath)
{
    if (QThread::currentThread() == thread())
        return askHere(filePath);
    OverwriteAnswer answer = OverwriteAnswer::No;
    // The lambda may capture by reference because BlockingQueuedConnection keeps the calling
    // thread waiting until it has run. answer stays No if the call is not delivered.
    QMetaObject::invokeMethod(
        this, [&] { answer = askHere(filePath); }, Qt::BlockingQueuedConnection);
    return answer;
}

bool MessageBoxPrompter::askReplaceDataFolder(const QString &folder)
{
    if (QThread::currentThread() == thread())
        return askReplaceHere(folder);
    bool answer = false;
    QMetaObject::invokeMethod(
        this, [&] { answer = askReplaceHere(folder); }, Qt::BlockingQueuedConnection);
    return answer;
}

bool MessageBoxPrompter::askReplaceHere(const QString &folder)
{
    QMessageBox box(
        QMessageBox::Question, m_window ? m_window->windowTitle() : QString(),
        u"Yedek, veritabanı sunucusunun veri klasörünün tamamını içeriyor.\n\"%1\" klasöründeki "
        u"bütün dosyalar yedekteki dosyalarla değiştirilecek.\nÜzerine yazılsın mı?"_s.arg(folder),
        QMessageBox::NoButton, m_window);
    QPushButton *yes = box.addButton(u"&Evet"_s, QMessageBox::YesRole);
    QPushButton *no = box.addButton(u"&Hayır"_s, QMessageBox::NoRole);
    // No is the default, so pressing Enter keeps the folder as it is.
    box.setDefaultButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

UserPrompter::OverwriteAnswer MessageBoxPrompter::askHere(const QString &filePath)
{
    QMessageBox box(QMessageBox::Question, m_window ? m_window->windowTitle() : QString(),
                    u"\"%1\" dosyası zaten var.\nÜzerine yazılsın mı?"_s.arg(filePath), QMessageBox::NoButton,
                    m_window);
    QPushButton *yes = box.addButton(u"&Evet"_s, QMessageBox::YesRole);
    QPushButton *no = box.addButton(u"&Hayır"_s, QMessageBox::NoRole);
    QPushButton *noToAll = box.addButton(u"Tümüne H&ayır"_s, QMessageBox::NoRole);
    QPushButton *yesToAll = box.addButton(u"&Tümüne Evet"_s, QMessageBox::YesRole);
    box.setDefaultButton(no);
    box.exec();
    if (box.clickedButton() == yes)
        return OverwriteAnswer::Yes;
    if (box.clickedButton() == yesToAll)
        return OverwriteAnswer::YesToAll;
    if (box.clickedButton() == noToAll)
        return OverwriteAnswer::NoToAll;
    // Any other result, including a box closed without one of the four buttons, is No.
    return OverwriteAnswer::No;
}
