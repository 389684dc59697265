/*
 * Registers main-window command handlers for prints that first reload the trainee or register
 * datasets, then load a report template, prepare it and show the preview. The constructor binds
 * the group notification commands, the register book command and one "ekstre.N" command for each
 * Balance value up to Sorgulanmis. Each handler posts pending trainee edits and reopens the rows
 * it needs. On a dataset error it reports through AppMessages and stops; otherwise it calls print.
 * The object is parented to the main window, so it lives as long as the window.
 */
#include "mainwindow/screens/OfficialPrintsArea.h"

#include "data/DataModule.h"
#include "data/Dataset.h"
#include "mainwindow/CommandMap.h"
#include "mainwindow/OfficialLists.h"
#include "mainwindow/TraineeLists.h"
#include "mainwindow/screens/TfrmAnaForm.h"
#include "report/ReportComponent.h"
#include "report/screens/ReportPreviewDialog.h"
#include "session/Oturum.h"
#include "ui/AppMessages.h"

using namespace Qt::StringLiterals;
using OfficialLists::Balance;

OfficialPrintsArea::OfficialPrintsArea(TfrmAnaForm &main) : QObject(&main), m_main(main)
{
    // Both the plain command and the print command of the group notification run the same routine.
    m_main.setCommandHandler(Cmd::GrupBildirimi, [this] { groupNotification(); });
    m_main.setCommandHandler(Cmd::YazdirGrupBildirimi, [this] { groupNotification(); });
    m_main.setCommandHandler(Cmd::KutukDefteri, [this] { registerBook(); });
    // the guard of each list (restricted users) runs before its handler
    for (int i = 0; i <= int(Balance::Sorgulanmis); ++i) {
        // Command ids are "ekstre." plus the enum value, e.g. "ekstre.0" for the first list; list
        // is captured by value, so each lambda keeps its own.
        const auto list = Balance(i);
        m_main.setCommandHandler(u"ekstre.%1"_s.arg(i), [this, list] {
            Dataset *k = m_main.dataModule().ZQuery_Kursiyerler;
            // As in groupNotification, the guard lives until the end of the lambda and so covers
            // every early return.
            TraineeLists::BalanceSuspend off(m_main.session());
            // The queried list skips posting a pending trainee edit; the other lists stop here if
            // posting fails.
            if (list != Balance::Sorgulanmis && k->isEditing() && !k->post())
                return;
            if (!OfficialLists::openBalanceList(*k, list)) {
                AppMessages::error(k->lastError(), QString(), &m_main);
                return;
            }
            print(OfficialLists::templateName(list));
        });
    }
}

void OfficialPrintsArea::print(const QString &templateFile, const QString &memo23)
{
    TDataModule1 &dm = m_main.dataModule();
    // The institution dataset is opened if needed, so it is open when the report is prepared.
    if (!dm.ZQuery_Kurum->isOpen())
        dm.ZQuery_Kurum->open();
    ReportComponent &r = m_main.report();
    r.loadFromFile(templateFile);
    // Memo23 is overwritten only when text is given; otherwise the template keeps its own text.
    if (!memo23.isEmpty())
        r.setText(u"Memo23"_s, memo23);
    r.prepare();
    ReportPreviewDialog::preview(r, &m_main);
}

void OfficialPrintsArea::groupNotification()
{
    TDataModule1 &dm = m_main.dataModule();
    Dataset *g = dm.ZQuery_Grublar;
    Dataset *k = dm.ZQuery_Kursiyerler;
    // Needs an open group list with a current row, because the group key GKNo is read from that
    // row.
    if (!g->isOpen() || g->currentRow() < 0) {
        AppMessages::warning(u"Önce Grup Listesinden bir grup seçiniz!"_s, QString(), &m_main);
        return;
    }
    // A pending trainee edit is posted first, because the trainee dataset is reopened on the
    // group's trainees just below.
    if (k->isEditing() && !k->post())
        return;
    // the flag goes back to what it was, also when a step fails
    TraineeLists::BalanceSuspend off(m_main.session());
    const QVariant grup = g->value(u"GKNo"_s);
    if (!OfficialLists::openNotificationTrainees(*k, grup)) {
        AppMessages::error(k->lastError(), QString(), &m_main);
        return;
    }
    bool failed = false;
    // failed tells a query error apart from an empty result text.
    const QString onceki = OfficialLists::previousGroupText(*dm.ZQuery_Grub_Baski_Bilgi_Al,
                                                            g->value(u"GResmiOgretmen"_s), grup, &failed);
    if (failed) {
        AppMessages::error(dm.ZQuery_Grub_Baski_Bilgi_Al->lastError(), QString(), &m_main);
        return;
    }
    // the template reads it from the group row; it is stored when that row is saved
    if (g->isEditing() || g->edit())
        g->setValue(u"GKurs_Ogretmenin_Bir_Onceki_Grup_Bilgileri"_s, onceki);
    // The sentence is built from the number of trainees just opened for the group.
    print(u"MilliEgitimGrupBildirimListesi.fr3"_s, OfficialLists::notificationSentence(k->recordCount()));
    // Afterwards the trainee dataset is put back on the group's trainees; a failure here is only
    // reported, since the preview has already run.
    if (!TraineeLists::groupTrainees(*k, grup))
        AppMessages::error(k->lastError(), QString(), &m_main);
}

void OfficialPrintsArea::registerBook()
{
    Dataset *kutuk = m_main.dataModule().ZQueryKutukDefteri;
    // Closed and then opened, so the register book is always read again.
    kutuk->close();
    if (!kutuk->open()) {
        AppMessages::error(kutuk->lastError(), QString(), &m_main);
        return;
    }
    print(u"KutukDefteri.fr3"_s);
}

void installOfficialPrintsArea(TfrmAnaForm &main)
{
    new OfficialPrintsArea(main);
}
