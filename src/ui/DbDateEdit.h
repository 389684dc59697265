#pragma once

#include <QDate>
#include <QWidget>

class Dataset;
class FieldBinding;
class QCalendarWidget;
class QLineEdit;
class QMenu;
class QToolButton;

// A date editor of one field that may be empty: dd.MM.yyyy text, a calendar button
// and a clear button; emptying the text stores NULL. A date that does not exist or
// lies outside 1900-2100 is refused with a message and the old value stays.
class DbDateEdit : public QWidget
{
    Q_OBJECT
public:
    explicit DbDateEdit(QWidget *parent = nullptr);
    DbDateEdit(Dataset *dataset, const QString &field, QWidget *parent = nullptr);

    void bind(Dataset *dataset, const QString &field);
    Dataset *dataset() const;
    QString field() const;

    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }

    QLineEdit *lineEdit() const { return m_edit; }
    QToolButton *calendarButton() const { return m_calendarButton; }

    static QDate minimumDate() { return QDate(1900, 1, 1); }
    static QDate maximumDate() { return QDate(2100, 12, 31); }
    // The date of a typed text; invalid for anything not a real date in range.
    static QDate parse(const QString &text);

Q_SIGNALS:
    void edited();

private:
    void refresh();
    void commitText();
    void store(const QDate &date);
    void storeEmpty();
    void prepareCalendar();

    FieldBinding *m_binding;
    QLineEdit *m_edit;
    QToolButton *m_calendarButton;
    QMenu *m_calendarMenu;
    QCalendarWidget *m_calendar;
    bool m_readOnly = false;
    bool m_committing = false;
    bool m_refreshing = false;
};
