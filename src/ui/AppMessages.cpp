/*
 * Builds and shows modal message boxes. createBox makes a box with its caption, icon and Turkish
 * buttons, show runs the box and deletes it, and info, warning, error and ask call show. An empty
 * caption falls back to applicationTitle.
 */
#include "ui/AppMessages.h"

#include "ui/WindowPlacement.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>

using namespace Qt::StringLiterals;

QString AppMessages::applicationTitle()
{
    return u"Velunat Nefta 7 Programı V "_s;
}

QString AppMessages::captionOr(const QString &caption)
{
    return caption.isEmpty() ? applicationTitle() : caption;
}

QMessageBox *AppMessages::createBox(const QString &text, const QString &caption, MessageSink::Icon icon,
                                    bool question, QWidget *parent)
{
    // With no parent given, the active window becomes the parent when there is one.
    auto *box = new QMessageBox(parent ? parent : QApplication::activeWindow());
    box->setWindowTitle(captionOr(caption));
    box->setText(text);
    switch (icon) {
    case MessageSink::Icon::Information:
        box->setIcon(QMessageBox::Information);
        break;
    case MessageSink::Icon::Warning:
        box->setIcon(QMessageBox::Warning);
        break;
    case MessageSink::Icon::Error:
        box->setIcon(QMessageBox::Critical);
        break;
    case MessageSink::Icon::Question:
        box->setIcon(QMessageBox::Question);
        break;
    }
    // Questions get Yes and No buttons labelled Evet and Hayır, with Enter choosing Evet and
    // Escape choosing Hayır. Other boxes get a single Tamam button.
    if (question) {
        box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box->button(QMessageBox::Yes)->setText(u"Evet"_s);
        box->button(QMessageBox::No)->setText(u"Hayır"_s);
        box->setDefaultButton(QMessageBox::Yes);
        box->setEscapeButton(QMessageBox::No);
    } else {
        box->setStandardButtons(QMessageBox::Ok);
        box->button(QMessageBox::Ok)->setText(u"Tamam"_s);
    }
    // A message box sizes itself to its text; a spacer keeps its caption whole.
    // Last: setting the icon or the buttons lays the box out anew.
    if (auto *grid = qobject_cast<QGridLayout *>(box->layout()))
        grid->addItem(new QSpacerItem(widthForTitle(box) - 2 * grid->contentsMargins().left(), 0,
                                      QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    return box;
}

bool AppMessages::show(const QString &text, const QString &caption, MessageSink::Icon icon, bool question,
                       QWidget *parent)
{
    QMessageBox *box = createBox(text, caption, icon, question, parent);
    // exec blocks until the box closes. The box is deleted here because createBox leaves ownership
    // with the caller.
    const int answer = box->exec();
    delete box;
    // Only a question answered with Evet returns true. Info, warning and error boxes always give
    // false, and any other answer to a question counts as Hayır.
    return question && answer == QMessageBox::Yes;
}

void AppMessages::info(const QString &text, const QString &caption, QWidget *parent)
{
    show(text, caption, MessageSink::Icon::Information, false, parent);
}

void AppMessages::warning(const QString &text, const QString &caption, QWidget *parent)
{
    show(text, caption, MessageSink::Icon::Warning, false, parent);
}

void AppMessages::error(const QString &text, const QString &caption, QWidget *parent)
{
    show(text, caption, MessageSink::Icon::Error, false, parent);
}

// ask is the only entry that shows Yes and No buttons. The icon defaults to Question but may be
// any kind.
bool AppMessages::ask(const QString &text, MessageSink::Icon icon, const QString &caption, QWidget *parent)
{
    return show(text, caption, icon, true, parent);
}
