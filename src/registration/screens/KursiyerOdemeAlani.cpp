/*
 * Keeps one payment panel in step with the current row of ZQuery_Kursiyerler. Each move, state
 * change, post or open of that dataset calls kursiyerDegisti. That call rebuilds the panel for a
 * new saved id, or shows the note when the row has no id. The form's plan commands are attached
 * later through planKomutlariniBagla and are enabled only while a trainee row exists. taksitlendir
 * posts the row first, so a new trainee has an id before its plan opens.
 */
#include "registration/screens/KursiyerOdemeAlani.h"

#include "data/DataModule.h"
#include "finance/screens/TForm_kasa.h"
#include "registration/KayitListeleri.h"
#include "registration/screens/TaksitOdemePaneli.h"
#include "registration/screens/TfrmTaksitlendirme.h"
#include "session/Oturum.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

KursiyerOdemeAlani::KursiyerOdemeAlani(TDataModule1 &dm, ReportComponent &report, QWidget *parent)
    : QWidget(parent), m_dm(dm), m_report(report), m_layout(new QVBoxLayout(this)),
      m_not(new QLabel(u"Taksit ve ödeme bilgileri kursiyer kaydedildikten sonra girilir."_s))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    // room for several instalment rows and the row editors below them, within a
    // 768-pixel screen; the grid scrolls for a longer plan
    setMinimumHeight(300);
    m_not->setAlignment(Qt::AlignCenter);
    m_layout->addWidget(m_not);
    Dataset *k = m_dm.ZQuery_Kursiyerler;
    connect(k, &Dataset::currentRowChanged, this, &KursiyerOdemeAlani::kursiyerDegisti);
    connect(k, &Dataset::stateChanged, this, &KursiyerOdemeAlani::kursiyerDegisti);
    connect(k, &Dataset::posted, this, &KursiyerOdemeAlani::kursiyerDegisti);
    connect(k, &Dataset::opened, this, &KursiyerOdemeAlani::kursiyerDegisti);
    // Called once here so the area matches the row that is current at construction, before any
    // signal arrives.
    kursiyerDegisti();
}

TaksitOdemePaneli *KursiyerOdemeAlani::panel() const
{
    return m_panel;
}

void KursiyerOdemeAlani::kursiyerDegisti()
{
    komutlariGuncelle();
    Dataset *k = m_dm.ZQuery_Kursiyerler;
    bool ok = false;
    // A row being inserted has no stored id yet, so it counts as -1, the same as a closed set or
    // no row. An id that does not convert leaves ok false and also gives -1.
    const int id = k->isOpen() && k->currentRow() >= 0 && k->state() != Dataset::State::Insert
                       ? k->value(u"id"_s).toInt(&ok)
                       : -1;
    const int yeni = ok ? id : -1;
    // Returns when the trainee is unchanged and its panel is already built, or when there is still
    // no trainee. Example: Browse to Edit on trainee 12 keeps m_kursiyerId at 12 and returns here.
    if (yeni == m_kursiyerId && (m_panel || yeni < 0))
        return;
    // a payment typed for the trainee being left is stored, not dropped
    if (m_panel && m_dm.ZQuery_Odeme->isEditing())
        m_panel->kaydet();
    m_kursiyerId = yeni;
    // m_panel is a QPointer, so after the delete it reads as null and the next call sees no panel.
    delete m_panel;
    m_not->setVisible(yeni < 0);
    if (yeni >= 0) {
        m_panel = new TaksitOdemePaneli(m_dm, m_report, yeni, this);
        m_layout->addWidget(m_panel);
        // The panel's request for a cash movement opens the cash form with the session's settings
        // folder.
        connect(m_panel, &TaksitOdemePaneli::kasaHareketiIstendi, this, [this](int kasaId) {
            TForm_kasa::hareketiGoster(m_dm, kasaId, oturum().ayarKlasoru(), this);
        });
    } else {
        // the shared rows follow the trainee: a new one has none to show or print
        m_dm.ZQuery_Odeme->close();
        openTraineePayments(*m_dm.ZQuery_Odeme, QVariant());
    }
}

void KursiyerOdemeAlani::planKomutlariniBagla(QPushButton *taksitle, QAction *taksitlendir, QAction *kaydet)
{
    m_taksitle = taksitle;
    m_taksitlendir = taksitlendir;
    m_kaydet = kaydet;
    if (taksitle)
        connect(taksitle, &QPushButton::clicked, this, &KursiyerOdemeAlani::taksitlendir);
    if (taksitlendir)
        connect(taksitlendir, &QAction::triggered, this, &KursiyerOdemeAlani::taksitlendir);
    komutlariGuncelle();
}

void KursiyerOdemeAlani::komutlariGuncelle()
{
    const Dataset *k = m_dm.ZQuery_Kursiyerler;
    const bool satir = k->isOpen() && k->currentRow() >= 0;
    if (m_taksitle)
        m_taksitle->setEnabled(satir);
    if (m_taksitlendir)
        m_taksitlendir->setEnabled(satir);
}

void KursiyerOdemeAlani::taksitlendir()
{
    Dataset *k = m_dm.ZQuery_Kursiyerler;
    if (!k->isOpen() || k->currentRow() < 0)
        return;
    // the form's own save runs (group, checks, totals); a refused save has been reported
    if (!k->endEdit())
        return;
    // The trainee row is posted now, so the form's own save is switched off.
    if (m_kaydet)
        m_kaydet->setEnabled(false);
    // Re-reads the posted row, so a trainee just inserted gets its id and its panel before the
    // plan starts.
    kursiyerDegisti();
    if (m_panel) {
        m_panel->taksitle();
        return;
    }
    // Reached only when no panel exists after the re-read. The dialog opens directly only if the
    // row gives a numeric id.
    bool ok = false;
    const int id = k->value(u"id"_s).toInt(&ok);
    if (!ok)
        return;
    TfrmTaksitlendirme dlg(m_dm, id, this);
    dlg.exec();
}
