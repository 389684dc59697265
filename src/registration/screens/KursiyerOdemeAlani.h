#pragma once

#include <QPointer>
#include <QWidget>

class QAction;
class QLabel;
class QPushButton;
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

    TaksitOdemePaneli *panel() const;

    // The form's "Taksitle" button and "&Taksitlendir" command open the plan of the
    // current trainee; its "Kaydet" is turned off once the trainee row is posted.
    void planKomutlariniBagla(QPushButton *taksitle, QAction *taksitlendir, QAction *kaydet);
    // Posts the trainee row when it is being edited or added (so a new trainee gets
    // its number), then opens the instalment plan.
    void taksitlendir();

private:
    void kursiyerDegisti();
    void komutlariGuncelle();

    TDataModule1 &m_dm;
    ReportComponent &m_report;
    QVBoxLayout *m_layout;
    QLabel *m_not;
    QPointer<TaksitOdemePaneli> m_panel;
    int m_kursiyerId = -1;
    QPointer<QPushButton> m_taksitle;
    QPointer<QAction> m_taksitlendir;
    QPointer<QAction> m_kaydet;
};
