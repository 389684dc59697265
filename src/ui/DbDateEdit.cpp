#include "ui/DbDateEdit.h"

#include "data/Dataset.h"
#include "ui/FieldBinding.h"

#include <QCalendarWidget>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QScopedValueRollback>
#include <QToolButton>
#include <QWidgetAction>

using namespace Qt::StringLiterals;

namespace {

const QString DisplayFormat = u"dd.MM.yyyy"_s;

QDate dateOf(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return {};
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().date();
    // A date kept in a text column: as this editor writes it, or as written before.
    if (v.metaType().id() == QMetaType::QString) {
        const QDate shown = QDate::fromString(v.toString().trimmed(), DisplayFormat);
        if (shown.isValid())
            return shown;
    }
    return v.toDate();
}
} // namespace

DbDateEdit::DbDateEdit(QWidget *parent)
    : QWidget(parent), m_binding(new FieldBinding(this)), m_edit(new QLineEdit(this)),
      m_calendarButton(new QToolButton(this)), m_calendarMenu(new QMenu(this)),
      m_calendar(new QCalendarWidget)
{
    m_edit->setPlaceholderText(u"gg.aa.yyyy"_s);
    m_edit->setClearButtonEnabled(true);
    m_edit->setMaxLength(10);
    m_calendar->setMinimumDate(minimumDate());
    m_calendar->setMaximumDate(maximumDate());
    m_calendar->setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
    m_calendar->setFirstDayOfWeek(Qt::Monday);
    auto *calendarAction = new QWidgetAction(m_calendarMenu);
    calendarAction->setDefaultWidget(m_calendar);
    m_calendarMenu->addAction(calendarAction);
    m_calendarButton->setArrowType(Qt::DownArrow);
    m_calendarButton->setToolTip(u"Takvim"_s);
    m_calendarButton->setMenu(m_calendarMenu);
    m_calendarButton->setPopupMode(QToolButton::InstantPopup);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_calendarButton);
    setFocusProxy(m_edit);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    connect(m_binding, &FieldBinding::refreshNeeded, this, &DbDateEdit::refresh);
    connect(m_binding, &FieldBinding::written, this, &DbDateEdit::edited);
    connect(m_edit, &QLineEdit::editingFinished, this, &DbDateEdit::commitText);
    // Typed text is taken when editing finishes, so deleting the old date before
    // typing a new one does not store NULL on the way. Emptied without the focus
    // here, no editingFinished would follow.
    connect(m_edit, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (!m_refreshing && t.isEmpty() && !m_edit->hasFocus())
            storeEmpty();
    });
    connect(m_calendarMenu, &QMenu::aboutToShow, this, &DbDateEdit::prepareCalendar);
    connect(m_calendar, &QCalendarWidget::clicked, this, [this](QDate date) {
        m_calendarMenu->close();
        store(date);
    });
    connect(m_calendar, &QCalendarWidget::activated, this, [this](QDate date) {
        m_calendarMenu->close();
        store(date);
    });
}

DbDateEdit::DbDateEdit(Dataset *dataset, const QString &field, QWidget *parent) : DbDateEdit(parent)
{
    bind(dataset, field);
}

void DbDateEdit::bind(Dataset *dataset, const QString &field)
{
    m_binding->bind(dataset, field);
}

Dataset *DbDateEdit::dataset() const
{
    return m_binding->dataset();
}

QString DbDateEdit::field() const
{
    return m_binding->field();
}

void DbDateEdit::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    m_edit->setReadOnly(readOnly);
    m_edit->setClearButtonEnabled(!readOnly);
    m_calendarButton->setEnabled(!readOnly);
}

QDate DbDateEdit::parse(const QString &text)
{
    const QString t = text.trimmed();
    for (const QString &format :
         {u"dd.MM.yyyy"_s, u"d.M.yyyy"_s, u"ddMMyyyy"_s, u"dd/MM/yyyy"_s, u"d/M/yyyy"_s}) {
        const QDate d = QDate::fromString(t, format);
        if (d.isValid())
            return d >= minimumDate() && d <= maximumDate() ? d : QDate();
    }
    return {};
}

void DbDateEdit::refresh()
{
    const QDate d = dateOf(m_binding->value());
    const QString shown = d.isValid() ? d.toString(DisplayFormat) : QString();
    const QScopedValueRollback guard(m_refreshing, true);
    if (m_edit->text() != shown)
        m_edit->setText(shown);
    m_edit->setModified(false);
}

void DbDateEdit::commitText()
{
    if (m_committing || m_readOnly)
        return;
    const QScopedValueRollback guard(m_committing, true);
    const QString text = m_edit->text().trimmed();
    // Empty text over a stored date can only be the user's clearing (the clear
    // button does not mark the text as modified).
    if (text.isEmpty()) {
        storeEmpty();
        return;
    }
    if (!m_edit->isModified())
        return;
    const QDate d = parse(text);
    if (!d.isValid()) {
        // Show the old value before the message: the box takes the focus, and the
        // text must not be taken again on the way out.
        refresh();
        m_binding->refuse(
            u"Geçersiz tarih: \"%1\"\nTarihi gg.aa.yyyy biçiminde, %2 ile %3 arasında yazınız."_s.arg(
                text, minimumDate().toString(DisplayFormat), maximumDate().toString(DisplayFormat)));
        return;
    }
    store(d);
}

void DbDateEdit::storeEmpty()
{
    if (m_readOnly)
        return;
    if (dateOf(m_binding->value()).isValid())
        m_binding->write(QVariant());
    refresh();
}

void DbDateEdit::store(const QDate &date)
{
    if (m_readOnly)
        return;
    const QVariant old = m_binding->value();
    if (dateOf(old) == date) {
        refresh();
        return;
    }
    QVariant v = date;
    // A date-and-time field keeps its time of day; a text field takes the date as shown,
    // like the other dates of the lists.
    if (m_binding->fieldType().id() == QMetaType::QDateTime)
        v = QDateTime(date, old.isNull() ? QTime(0, 0) : old.toDateTime().time());
    else if (m_binding->fieldType().id() == QMetaType::QString)
        v = date.toString(DisplayFormat);
    m_binding->write(v);
    refresh();
}

void DbDateEdit::prepareCalendar()
{
    const QDate d = dateOf(m_binding->value());
    m_calendar->setSelectedDate(d.isValid() ? d : QDate::currentDate());
}
