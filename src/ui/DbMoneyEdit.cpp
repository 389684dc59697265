/*
 * Edits a money field in a right-aligned line edit. refresh shows the stored Money in Turkish
 * form, and commitText parses the typed text when editing finishes and writes it through the
 * binding. Empty text stores NULL. Text that does not parse, or is too large, brings back the old
 * value and passes a message to refuse.
 */
#include "ui/DbMoneyEdit.h"

#include "data/Dataset.h"
#include "data/Money.h"
#include "ui/FieldBinding.h"

#include <QScopedValueRollback>

using namespace Qt::StringLiterals;

namespace {

std::optional<Money> moneyOf(const QVariant &v)
{
    // A null or invalid value is no amount and shows as empty text.
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    return Money::fromVariant(v);
}

// Two decimals as usual; all four when the amount has them, so nothing is hidden.
QString shownText(const std::optional<Money> &m)
{
    if (!m)
        return QString();
    // For example, units 150000 give two decimals and units 150025 give four.
    return m->toTurkish(m->units() % 100 == 0 ? 2 : 4);
}

} // namespace

DbMoneyEdit::DbMoneyEdit(QWidget *parent) : QLineEdit(parent), m_binding(new FieldBinding(this))
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(m_binding, &FieldBinding::refreshNeeded, this, &DbMoneyEdit::refresh);
    connect(m_binding, &FieldBinding::written, this, &DbMoneyEdit::edited);
    connect(this, &QLineEdit::editingFinished, this, &DbMoneyEdit::commitText);
}

DbMoneyEdit::DbMoneyEdit(Dataset *dataset, const QString &field, QWidget *parent) : DbMoneyEdit(parent)
{
    bind(dataset, field);
}

void DbMoneyEdit::bind(Dataset *dataset, const QString &field)
{
    m_binding->bind(dataset, field);
}

Dataset *DbMoneyEdit::dataset() const
{
    return m_binding->dataset();
}

QString DbMoneyEdit::field() const
{
    return m_binding->field();
}

void DbMoneyEdit::refresh()
{
    const QString shown = shownText(moneyOf(m_binding->value()));
    if (text() != shown)
        setText(shown);
    // Shown text counts as unmodified, so leaving the box without typing commits nothing.
    setModified(false);
}

void DbMoneyEdit::commitText()
{
    // m_committing keeps a second editingFinished, raised while the commit is running, from
    // committing again.
    if (m_committing || isReadOnly() || !isModified())
        return;
    const QScopedValueRollback guard(m_committing, true);
    const QString typed = text().trimmed();
    const std::optional<Money> old = moneyOf(m_binding->value());
    if (typed.isEmpty()) {
        // NULL is written only over an existing amount.
        if (old && !m_binding->write(QVariant()))
            refresh();
        refresh();
        return;
    }
    bool tooLarge = false;
    const std::optional<Money> m = Money::parse(typed, &tooLarge);
    if (!m) {
        // The old value is back before the message box takes the focus away.
        refresh();
        m_binding->refuse(tooLarge ? Money::rangeMessage()
                                   : u"Geçersiz tutar: \"%1\"\nTutarı 1.234,56 biçiminde yazınız."_s.arg(typed));
        return;
    }
    // An equal amount typed in another form writes nothing.
    if (!old || *old != *m)
        m_binding->write(QVariant::fromValue(*m));
    // Shows the stored amount in its standard form.
    refresh();
}
