#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QVBoxLayout;
class ReportComponent;
class TDataModule1;
class TaksitOdemePaneli;

// The instalment and payment area of the registration form: the payment panel of
// the trainee the form shows, rebuilt when the form moves to another trainee. A
// trainee not yet saved has no number to hang payments on, so it gets a note.
class KursiyerOdemeAlani : public QWidget
{
    Q_OBJECT
public:
    KursiyerOdemeAlani(TDataModule1 &dm, ReportComponent &report, QWidget *parent = nullptr);

    TaksitOdemePaneli *panel() const { return m_panel; }

private:
    void kursiyerDegisti();

    TDataModule1 &m_dm;
    ReportComponent &m_report;
    QVBoxLayout *m_layout;
    QLabel *m_not;
    QPointer<TaksitOdemePaneli> m_panel;
    int m_kursiyerId = -1;
};
