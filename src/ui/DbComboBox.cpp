/*
 * Puts an editable QComboBox and a hidden "+" tool button into one field editor bound through a
 * FieldBinding. Field changes come in through refresh, which selects the matching item or puts the
 * text into the edit box. User changes come in through userChanged, which writes them back.
 * m_refreshing is raised around every change made by code, so the currentTextChanged it causes is
 * not written to the field. The "+" button only emits addRequested with the current text; the
 * receiver does the adding.
 */
#include "ui/DbComboBox.h"

#include "data/Dataset.h"
#include "ui/FieldBinding.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QToolButton>

using namespace Qt::StringLiterals;

DbComboBox::DbComboBox(QWidget *parent)
    : QWidget(parent), m_binding(new FieldBinding(this)), m_combo(new QComboBox(this)),
      m_add(new QToolButton(this))
{
    m_combo->setEditable(true);
    // New entries go to the list file through "+", not into this one box.
    m_combo->setInsertPolicy(QComboBox::NoInsert);
    m_combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_add->setText(u"+"_s);
    m_add->setToolTip(u"Listeye ekle"_s);
    m_add->setAutoRaise(true);
    m_add->hide();
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_combo, 1);
    layout->addWidget(m_add);
    // Giving focus to this widget gives it to the combo.
    setFocusProxy(m_combo);

    connect(m_binding, &FieldBinding::refreshNeeded, this, &DbComboBox::refresh);
    connect(m_binding, &FieldBinding::written, this, &DbComboBox::edited);
    // currentTextChanged fires for typing, for picking an item and for changes made by code, which
    // is why userChanged checks m_refreshing.
    connect(m_combo, &QComboBox::currentTextChanged, this, &DbComboBox::userChanged);
    connect(m_add, &QToolButton::clicked, this, [this] { Q_EMIT addRequested(m_combo->currentText()); });
}

DbComboBox::DbComboBox(Dataset *dataset, const QString &field, QWidget *parent) : DbComboBox(parent)
{
    bind(dataset, field);
}

void DbComboBox::bind(Dataset *dataset, const QString &field)
{
    m_binding->bind(dataset, field);
}

Dataset *DbComboBox::dataset() const
{
    return m_binding->dataset();
}

QString DbComboBox::field() const
{
    return m_binding->field();
}

void DbComboBox::setItems(const QStringList &items)
{
    {
        // Clearing and refilling changes the current text; without the guard, clearing would write
        // an empty text to the field.
        const QScopedValueRollback guard(m_refreshing, true);
        m_combo->clear();
        m_combo->addItems(items);
    }
    // With new items in place, the field's value is selected again among them.
    refresh();
}

QStringList DbComboBox::items() const
{
    QStringList out;
    for (int i = 0; i < m_combo->count(); ++i)
        out.append(m_combo->itemText(i));
    return out;
}

void DbComboBox::setEditable(bool editable)
{
    {
        const QScopedValueRollback guard(m_refreshing, true);
        m_combo->setEditable(editable);
        // Turning editing back on keeps new text out of the item list.
        if (editable)
            m_combo->setInsertPolicy(QComboBox::NoInsert);
    }
    refresh();
}

bool DbComboBox::isEditable() const
{
    return m_combo->isEditable();
}

void DbComboBox::setAddButtonVisible(bool visible)
{
    m_add->setVisible(visible);
}

bool DbComboBox::isAddButtonVisible() const
{
    // isHidden reports the state that was set, even while the widget itself is not on screen,
    // where isVisible would be false.
    return !m_add->isHidden();
}

void DbComboBox::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    // A disabled combo takes no input; userChanged also checks m_readOnly.
    m_combo->setEnabled(!readOnly);
    m_add->setEnabled(!readOnly);
}

QString DbComboBox::currentText() const
{
    return m_combo->currentText();
}

void DbComboBox::refresh()
{
    const QString shown = Dataset::displayText(m_binding->value());
    const QScopedValueRollback guard(m_refreshing, true);
    // The match is exact and case-sensitive. A field holding "Ankara" with only "ankara" in the
    // list gives -1, which clears the selection.
    const int index = m_combo->findText(shown, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (m_combo->currentIndex() != index)
        m_combo->setCurrentIndex(index);
    // At index -1 an editable combo's text is emptied, so free text such as a value not in the
    // list is put back here.
    if (m_combo->isEditable() && m_combo->currentText() != shown)
        m_combo->setEditText(shown);
}

void DbComboBox::userChanged(const QString &text)
{
    if (m_refreshing || m_readOnly)
        return;
    // Skips writing a text the field already shows, for example when the user picks the item
    // already stored.
    if (text == Dataset::displayText(m_binding->value()))
        return;
    // If the write fails, the stored value is shown again.
    if (!m_binding->write(text))
        refresh();
}
