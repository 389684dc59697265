#pragma once

#include <QDate>
#include <QObject>
#include <QPointer>

class QCalendarWidget;
class QWidget;
class TfrmAnaForm;

// The "Evrak Defteri" navigation group: the register edited in place in its grid,
// listed by direction, day or a search, and its two prints.
class DocumentRegisterArea : public QObject
{
    Q_OBJECT
public:
    explicit DocumentRegisterArea(TfrmAnaForm &main);

    // Sets the direction ("Gelen", "Giden", "Tümü") and lists it.
    void showDirection(const QString &direction);
    void showDay(const QDate &day);

private:
    QWidget *panel();
    QWidget *searchPanel(QWidget *parent);
    // Saves a row being typed before the list changes under it; false when refused.
    bool savePending();
    void print(const QString &templateFile);

    TfrmAnaForm &m_main;
    QPointer<QCalendarWidget> m_calendar;
};

void installDocumentRegisterArea(TfrmAnaForm &main);
