/*
 * Binds each registered combo box to an optional list file in the settings folder and a writable
 * flag. load fills every combo that has a file; save writes back each combo that has a file and is
 * writable; askToAdd appends the combo's text after a yes answer.
 */
#include "contacts/screens/ContactLists.h"

#include "session/ListeDosyasi.h"
#include "ui/AppMessages.h"
#include "ui/DbComboBox.h"

#include <QDir>
#include <QObject>

using namespace Qt::StringLiterals;

void ContactLists::add(DbComboBox *combo, const QString &file, bool writable)
{
    m_entries.append({combo, file, writable});
    // A read-only list gets neither the "+" button nor its handler.
    if (writable)
        QObject::connect(combo, &DbComboBox::addRequested, combo,
                         [this, combo] { askToAdd(combo, combo->window()); });
    combo->setAddButtonVisible(writable);
}

void ContactLists::load()
{
    for (const Entry &e : std::as_const(m_entries)) {
        if (e.file.isEmpty())
            continue;
        // A missing file gives an empty list; the card works without it.
        e.combo->setItems(ListeDosyasi::load(QDir(m_folder).filePath(e.file)));
    }
}

void ContactLists::save() const
{
    for (const Entry &e : m_entries)
        if (!e.file.isEmpty() && e.writable)
            ListeDosyasi::save(QDir(m_folder).filePath(e.file), e.combo->items());
}

void ContactLists::askToAdd(DbComboBox *combo, QWidget *parent)
{
    if (!AppMessages::ask(u"Listeye Eklensin mi?"_s, MessageSink::Icon::Warning, QString(), parent))
        return;
    combo->setItems(combo->items() << combo->currentText());
}
