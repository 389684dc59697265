/*
 * Builds and wires the candidate, interview, company and offer parts of the main window: a search
 * panel for the AdayGorusmeleri navigation group, a calendar row beside the grid of interviews
 * due, grid columns and footers, and command handlers. ContactsArea is a QObject child of the main
 * window, so installContactsArea only creates it and the window owns it. Queries go through
 * Candidates, Companies and Offers on the shared data module, and the three cards are created on
 * first use and kept. navigationGroupSwitched sets m_offerMode, which decides whether the shared
 * add, edit and delete commands act on companies or offers.
 */
#include "mainwindow/screens/ContactsArea.h"

#include "contacts/Candidates.h"
#include "contacts/Companies.h"
#include "contacts/Offers.h"
#include "contacts/screens/TForm_Adaylar.h"
#include "contacts/screens/TForm_firmalar.h"
#include "contacts/screens/TForm_firmalar_teklif.h"
#include "data/DataModule.h"
#include "mainwindow/CommandMap.h"
#include "mainwindow/screens/NavigationBar.h"
#include "mainwindow/screens/TfrmAnaForm.h"
#include "messaging/MessagingLists.h"
#include "session/AyarDosyalari.h"
#include "session/Oturum.h"
#include "ui/AppMessages.h"
#include "ui/DataGrid.h"

#include <QAction>
#include <QCalendarWidget>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Object names looked up through m_main.grid; a grid that is not found is skipped wherever these
// are used.
const QString candidateGridName = u"cxGrid_GorusmelerDBTableViewAdaylar"_s;
const QString interviewsGridName = u"cxGridDBTableViewAdaylarGorusmelerFull"_s;
const QString dueGridName = u"cxGridDBTableViewAdaylarGorusmelerFull_Hatirlatma"_s;

// Candidate fields in display order; the two interview grids show them too, ahead of the interview
// fields.
const QStringList &candidateColumns()
{
    static const QStringList c = {u"id"_s,
                                  u"Kayit_Tarihi"_s,
                                  u"Adi_Soyadi"_s,
                                  u"Ilgi_Alani"_s,
                                  u"email"_s,
                                  u"ilgilendigi_program"_s,
                                  u"st_ogretmeni"_s,
                                  u"aciklama"_s,
                                  u"sube"_s,
                                  u"kaynak"_s,
                                  u"kaynak_yeri"_s,
                                  u"Kara_Liste"_s,
                                  u"ilgilendigi_zaman"_s,
                                  u"ilgilendigi_seviye"_s,
                                  u"st_seviyesi"_s,
                                  u"danismani"_s,
                                  u"st_puani"_s,
                                  u"kayit_grubu"_s,
                                  u"kurumsal"_s,
                                  u"tel1"_s,
                                  u"Ekleyen_Kullanici"_s};
    return c;
}

// Appended after the candidate fields (and the reminder fields on the due grid) in both interview
// grids.
const QStringList &interviewColumns()
{
    static const QStringList c = {u"id_1"_s,
                                  u"adaylar_id"_s,
                                  u"Tarih"_s,
                                  u"Saat"_s,
                                  u"AdiSoyadi"_s,
                                  u"TelefonNo"_s,
                                  u"Aciklama_1"_s,
                                  u"Aciklama2"_s,
                                  u"SonrakiGorusmeTarihi"_s,
                                  u"sube_1"_s,
                                  u"GorusmeSekli"_s,
                                  u"GorusmeSonucu"_s,
                                  u"SatisOlmamaSebebi"_s,
                                  u"Ekleyen_Kullanici_1"_s};
    return c;
}

// Flat, left-aligned button added to the layout, which then owns it; returned so the caller can
// connect clicked.
QPushButton *contactsPanelButton(const QString &caption, QLayout *layout)
{
    auto *b = new QPushButton(caption);
    b->setFlat(true);
    b->setStyleSheet(u"text-align: left"_s);
    layout->addWidget(b);
    return b;
}

} // namespace

// The panels are built before setUpGrids and installCommands. The hook runs when the
// AdayGorusmeleri group is opened and reads the candidates again only when a sort other than the
// first entry is chosen.
ContactsArea::ContactsArea(TfrmAnaForm &main) : QObject(&main), m_main(main)
{
    setObjectName(u"ContactsArea"_s);
    m_main.navigationBar()->setGroupPanel(TfrmAnaForm::AdayGorusmeleri, buildSearchPanel());
    buildFollowUpPanel();
    setUpGrids();
    installCommands();
    // The frame lists the candidates by name; another sort choice reads them again.
    m_main.addNavigationHook(TfrmAnaForm::AdayGorusmeleri, [this] {
        if (cxComboBoxAdaySiralamaOlcutu->currentIndex() != 0)
            Candidates::openAll(m_main.dataModule(), cxComboBoxAdaySiralamaOlcutu->currentText());
    });
    // Only Firmalar and Teklifler change the mode; any other group keeps the last one.
    connect(&m_main, &TfrmAnaForm::navigationGroupSwitched, this, [this](int group) {
        if (group == TfrmAnaForm::Firmalar || group == TfrmAnaForm::Teklifler)
            m_offerMode = group == TfrmAnaForm::Teklifler;
    });
    // The stored sort is put back once, on the window's first activation.
    connect(&m_main, &TfrmAnaForm::firstActivated, this, &ContactsArea::restoreSort);
}

// ---------------------------------------------------------------- panels

QWidget *ContactsArea::buildSearchPanel()
{
    auto *panel = new QWidget;
    panel->setObjectName(u"AdayPaneli"_s);
    auto *v = new QVBoxLayout(panel);

    auto *search = new QGroupBox(u"Aday Arama"_s);
    auto *s = new QVBoxLayout(search);
    s->addWidget(new QLabel(u"Veri Alanı Seçimi"_s));
    cxComboBoxAdaylarVeriAlani = new QComboBox;
    cxComboBoxAdaylarVeriAlani->setObjectName(u"cxComboBoxAdaylarVeriAlani"_s);
    cxComboBoxAdaylarVeriAlani->addItems(Candidates::searchChoices());
    s->addWidget(cxComboBoxAdaylarVeriAlani);
    s->addWidget(new QLabel(u"Aranacak değer"_s));
    cxComboBoxAdaylarAranacakDegerAlani = new QComboBox;
    cxComboBoxAdaylarAranacakDegerAlani->setObjectName(u"cxComboBoxAdaylarAranacakDegerAlani"_s);
    // Editable for typing, with NoInsert so entered values are not added to the drop-down.
    cxComboBoxAdaylarAranacakDegerAlani->setEditable(true);
    cxComboBoxAdaylarAranacakDegerAlani->setInsertPolicy(QComboBox::NoInsert);
    s->addWidget(cxComboBoxAdaylarAranacakDegerAlani);
    cxRadioButtonAdaylaricindeOlan = new QRadioButton(u"içinde olan"_s);
    cxRadioButtonAdaylarIleBaslayan = new QRadioButton(u"ile başlayan"_s);
    cxRadioButtonAdaylarAynen = new QRadioButton(u"aynen"_s);
    cxRadioButtonAdaylaricindeOlan->setChecked(true);
    for (QRadioButton *r :
         {cxRadioButtonAdaylaricindeOlan, cxRadioButtonAdaylarIleBaslayan, cxRadioButtonAdaylarAynen})
        s->addWidget(r);
    cxButtonAdayAra = new QPushButton(QIcon::fromTheme(u"edit-find"_s), u"Ara"_s);
    cxButtonAdayAra->setObjectName(u"cxButtonAdayAra"_s);
    // Disabled until both the field choice and the value are non-empty; updateSearchButton below
    // keeps this up.
    cxButtonAdayAra->setEnabled(false);
    s->addWidget(cxButtonAdayAra);
    s->addWidget(new QLabel(u"Sıralama Ölçütü"_s));
    cxComboBoxAdaySiralamaOlcutu = new QComboBox;
    cxComboBoxAdaySiralamaOlcutu->setObjectName(u"cxComboBoxAdaySiralamaOlcutu"_s);
    cxComboBoxAdaySiralamaOlcutu->addItems(Candidates::sortChoices());
    s->addWidget(cxComboBoxAdaySiralamaOlcutu);
    v->addWidget(search);

    auto *interviews = new QGroupBox(u"Görüşmeler"_s);
    auto *g = new QVBoxLayout(interviews);
    connect(contactsPanelButton(u"Tüm Adaylar"_s, g), &QPushButton::clicked, this,
            &ContactsArea::showAllCandidates);
    connect(contactsPanelButton(u"&Tüm Adaylar Görüşmeli"_s, g), &QPushButton::clicked, this,
            &ContactsArea::showAllWithInterviews);
    v->addWidget(interviews);
    v->addStretch();

    // Checks both combo texts, so a change in either one re-evaluates the button.
    const auto updateSearchButton = [this] {
        cxButtonAdayAra->setEnabled(!cxComboBoxAdaylarVeriAlani->currentText().isEmpty() &&
                                    !cxComboBoxAdaylarAranacakDegerAlani->currentText().isEmpty());
    };
    connect(cxComboBoxAdaylarAranacakDegerAlani, &QComboBox::editTextChanged, this, updateSearchButton);
    connect(cxComboBoxAdaylarVeriAlani, &QComboBox::currentTextChanged, this, updateSearchButton);
    connect(cxButtonAdayAra, &QPushButton::clicked, this, &ContactsArea::searchCandidates);
    // Enter in the value field searches only when the button is enabled, so an empty value never
    // starts a search.
    connect(cxComboBoxAdaylarAranacakDegerAlani->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        if (cxButtonAdayAra->isEnabled())
            cxButtonAdayAra->click();
    });
    // Runs on every text change of the sort combo; restoreSort blocks signals so restoring neither
    // re-reads nor writes the choice again.
    connect(cxComboBoxAdaySiralamaOlcutu, &QComboBox::currentTextChanged, this, &ContactsArea::sortChosen);
    return panel;
}

// The calendar and the "B", "K", "X" labels beside the list of interviews due.
void ContactsArea::buildFollowUpPanel()
{
    // Returns without change when the grid is missing or its parent has no QVBoxLayout; no
    // calendar is then built.
    DataGrid *due = m_main.grid(dueGridName);
    QWidget *panel = due ? due->parentWidget() : nullptr;
    auto *vl = panel ? qobject_cast<QVBoxLayout *>(panel->layout()) : nullptr;
    if (!vl)
        return;
    auto *row = new QWidget;
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    cxDateNavigator2 = new QCalendarWidget;
    cxDateNavigator2->setObjectName(u"cxDateNavigator2"_s);
    cxDateNavigator2->setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
    cxDateNavigator2->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // At most 260 x 163; the K label uses the same 163 as the lower pane's height.
    cxDateNavigator2->setFixedSize(cxDateNavigator2->sizeHint().boundedTo(QSize(260, 163)));
    connect(cxDateNavigator2, &QCalendarWidget::clicked, this, &ContactsArea::showInterviewsDue);
    auto *labels = new QVBoxLayout;
    const auto label = [&](const QString &text, const QString &tip) {
        auto *b = new QToolButton;
        b->setObjectName(u"PanelEtiketi"_s + text);
        b->setText(text);
        b->setToolTip(tip);
        b->setAutoRaise(true);
        labels->addWidget(b);
        return b;
    };
    // The lambdas below check split, as the panel's parent may not be a QSplitter.
    auto *split = qobject_cast<QSplitter *>(panel->parentWidget());
    // Gives the splitter's whole height to its second pane.
    connect(label(u"B"_s, u"Büyüt"_s), &QToolButton::clicked, panel, [split] {
        if (split)
            split->setSizes({0, split->height()});
    });
    connect(label(u"K"_s, u"Küçült"_s), &QToolButton::clicked, panel, [split] {
        // Example: a 600-pixel splitter gets sizes 437 and 163; std::max keeps the first size at 0
        // when the splitter is shorter than 163.
        if (split)
            split->setSizes({std::max(0, split->height() - 163), 163});
    });
    // Acts only while the panel is visible, so a second click after closing does not toggle it
    // back on.
    connect(label(u"X"_s, u"Kapat"_s), &QToolButton::clicked, panel, [this, panel] {
        // Through the command, so its check mark and the stored choice follow.
        if (panel->isVisible())
            if (QAction *a = m_main.command(Cmd::GorusmeHatirlatma))
                a->trigger();
    });
    labels->addStretch();
    // The grid is taken out of the vertical layout, placed right of the calendar and labels with
    // stretch 1, and the new row is appended in its place.
    vl->removeWidget(due);
    h->addWidget(cxDateNavigator2, 0, Qt::AlignTop);
    h->addLayout(labels);
    h->addWidget(due, 1);
    vl->addWidget(row);
}

void ContactsArea::setUpGrids()
{
    // Footer shows the count of the id column.
    const auto countFooter = [](DataGrid *grid) {
        grid->setFooterSummary(u"id"_s, DataGrid::SummaryKind::Count);
    };
    if (DataGrid *g = m_main.grid(candidateGridName)) {
        g->setVisibleFields(candidateColumns());
        countFooter(g);
        connect(g, &DataGrid::doubleClicked, this, &ContactsArea::editCandidate);
    }
    for (const QString &name : {interviewsGridName, dueGridName}) {
        DataGrid *g = m_main.grid(name);
        if (!g)
            continue;
        QStringList columns = candidateColumns();
        if (name == dueGridName)
            columns << u"HatirlatmaTarihi"_s << u"HatirlatmaAciklama"_s;
        g->setVisibleFields(columns + interviewColumns());
        countFooter(g);
        // A double click opens the card of the candidate the clicked interview row points to
        // through adaylar_id.
        connect(g, &DataGrid::doubleClicked, this,
                [this, g](int row) { openCandidateOf(g->dataset()->value(row, u"adaylar_id"_s)); });
    }
    if (DataGrid *g = m_main.grid(u"cxGridDBTableViewFirmalar"_s)) {
        g->setVisibleFields({u"id"_s, u"firma_adi"_s, u"yetkili_ad_soyad"_s, u"telefon"_s, u"fax"_s,
                             u"cep1"_s, u"cep2"_s, u"email_adresi"_s, u"web_sayfasi"_s, u"durum_aciklamasi"_s,
                             u"adres"_s, u"il_ilce"_s});
        connect(g, &DataGrid::activated, this, [this] { companyCard()->showCard(); });
        companyCount = new QLabel;
        companyCount->setObjectName(u"FirmaSayisi"_s);
        companyCount->setAlignment(Qt::AlignRight);
        // The label is created in any case but shown only when the Firmalar page exists.
        if (QWidget *page = m_main.page(u"Firmalar"_s))
            page->layout()->addWidget(companyCount);
        Dataset *d = m_main.dataModule().ZQuery_firmalar;
        // Reset, insert and remove all update the label, so it follows reopening as well as
        // single-row changes.
        connect(d, &QAbstractItemModel::modelReset, this, &ContactsArea::updateCompanyCount);
        connect(d, &QAbstractItemModel::rowsInserted, this, &ContactsArea::updateCompanyCount);
        connect(d, &QAbstractItemModel::rowsRemoved, this, &ContactsArea::updateCompanyCount);
        updateCompanyCount();
    }
    if (DataGrid *g = m_main.grid(u"cxGridDBTableViewTeklifler"_s))
        connect(g, &DataGrid::activated, this, [this] { offerCard()->showCard(); });
    if (QWidget *page = m_main.page(u"Adaylar"_s))
        m_candidateTabs = page->findChild<QTabWidget *>();
    if (QWidget *page = m_main.page(u"Teklifler"_s))
        m_offerTabs = page->findChild<QTabWidget *>();
    // Tab changes on the candidate page switch between the interview query and the current
    // candidate's interviews.
    if (m_candidateTabs)
        connect(m_candidateTabs, &QTabWidget::currentChanged, this, &ContactsArea::candidatePageActivated);
    if (m_offerTabs)
        connect(m_offerTabs, &QTabWidget::currentChanged, this, [this] {
            Dataset *d = m_main.dataModule().ZQuery_firmalar_teklif_detay_firma;
            d->close();
            d->open();
        });
}

void ContactsArea::installCommands()
{
    m_main.setCommandHandler(Cmd::AdayEkle, [this] { addCandidate(); });
    m_main.setCommandHandler(Cmd::AdayDuzenle, [this] { editCandidate(); });
    m_main.setCommandHandler(Cmd::AdaySil, [this] { deleteCandidate(); });
    m_main.setCommandHandler(Cmd::AdayYenile, [this] { refreshCandidates(); });
    m_main.setCommandHandler(Cmd::FirmaEkle, [this] { addRecord(); });
    m_main.setCommandHandler(Cmd::FirmaDuzenle, [this] { editRecord(); });
    m_main.setCommandHandler(Cmd::FirmaSil, [this] { deleteRecord(); });
    // On the trainee list, beside whatever else its menu offers.
    if (DataGrid *trainees = m_main.grid(u"cxGridDBTableView2"_s)) {
        auto *a = new QAction(QIcon::fromTheme(u"contact-new"_s), u"Aday Görüşmesi Ekle"_s, trainees->view());
        a->setObjectName(u"AdayGorusmesiEkle"_s);
        connect(a, &QAction::triggered, this, &ContactsArea::addInterviewForTrainee);
        trainees->view()->setContextMenuPolicy(Qt::ActionsContextMenu);
        trainees->view()->addAction(a);
    }
}

void ContactsArea::restoreSort()
{
    const QString stored = m_main.session().ADAY_SIRALAMA_OLCUTU;
    // A stored value not among the sort choices leaves the combo as it is.
    if (cxComboBoxAdaySiralamaOlcutu->findText(stored) < 0)
        return;
    // Restoring re-queries nothing: the list is read when its group is opened.
    const QSignalBlocker block(cxComboBoxAdaySiralamaOlcutu);
    cxComboBoxAdaySiralamaOlcutu->setCurrentText(stored);
}

void ContactsArea::updateCompanyCount()
{
    const int n = m_main.dataModule().ZQuery_firmalar->recordCount();
    // Turkish locale grouping: 1234 companies read "1.234 Adet Listelendi".
    companyCount->setText(
        u"%1 Adet Listelendi"_s.arg(QLocale(QLocale::Turkish, QLocale::Turkey).toString(n)));
}

// ---------------------------------------------------------------- candidates

TForm_Adaylar *ContactsArea::candidateCard()
{
    // Created once, as a child of the main window, and reused afterwards.
    if (!m_candidateCard)
        m_candidateCard = new TForm_Adaylar(m_main.dataModule(), m_main.session().ayarKlasoru(), &m_main);
    return m_candidateCard;
}

QString ContactsArea::candidateTab() const
{
    return m_candidateTabs ? m_candidateTabs->tabText(m_candidateTabs->currentIndex()) : QString();
}

void ContactsArea::candidatePageActivated(int index)
{
    TDataModule1 &dm = m_main.dataModule();
    // The interviews tab runs the joined candidate and interview query; any other tab opens the
    // interviews of the current candidate.
    if (m_candidateTabs->tabText(index) == QString::fromUtf8(InterviewsPage))
        Candidates::openWithInterviews(dm);
    else
        Candidates::openInterviewsOfCurrent(dm);
}

void ContactsArea::addCandidate()
{
    TForm_Adaylar *card = candidateCard();
    card->showCard();
    card->yeniKayit();
}

void ContactsArea::editCandidate()
{
    // Nothing happens without a current candidate row.
    if (m_main.dataModule().ZQueryAdaylar->currentRow() < 0)
        return;
    TForm_Adaylar *card = candidateCard();
    card->showCard();
    card->duzenle();
}

void ContactsArea::deleteCandidate()
{
    TDataModule1 &dm = m_main.dataModule();
    // A closed dataset or no current row ends the command before the question is asked.
    if (!dm.ZQueryAdaylar->isOpen() || dm.ZQueryAdaylar->currentRow() < 0)
        return;
    if (!AppMessages::ask(u"Seçili olan Aday ve Görüşmeleri silinsin mi?"_s, MessageSink::Icon::Question,
                          QString(), &m_main))
        return;
    QString error;
    // Failures are reported with the message Candidates returns.
    if (!Candidates::removeCurrent(dm, &error))
        AppMessages::error(error, QString(), &m_main);
}

void ContactsArea::refreshCandidates()
{
    TDataModule1 &dm = m_main.dataModule();
    // Only open datasets are refreshed; a closed one stays closed.
    for (Dataset *d : {dm.ZQueryAdaylar, dm.ZQueryAdaylarGorusmeler})
        if (d->isOpen())
            d->refresh();
}

void ContactsArea::searchCandidates()
{
    // StartsWith when that button is checked, else Exact for "aynen", else Contains, which is also
    // the starting choice.
    const Candidates::Match match = cxRadioButtonAdaylarIleBaslayan->isChecked()
                                        ? Candidates::Match::StartsWith
                                    : cxRadioButtonAdaylarAynen->isChecked() ? Candidates::Match::Exact
                                                                             : Candidates::Match::Contains;
    const QString field = cxComboBoxAdaylarVeriAlani->currentText();
    const QString value = cxComboBoxAdaylarAranacakDegerAlani->currentText();
    const QString sort = cxComboBoxAdaySiralamaOlcutu->currentText();
    TDataModule1 &dm = m_main.dataModule();
    // The search follows the visible tab: with interviews on that tab, candidates alone otherwise.
    if (candidateTab() == QString::fromUtf8(InterviewsPage))
        Candidates::searchWithInterviews(dm, field, value, match, sort);
    else
        Candidates::search(dm, field, value, match, sort);
}

void ContactsArea::sortChosen()
{
    // Re-reads the list, then keeps the choice in the session and the settings folder, so
    // restoreSort finds it next time.
    const QString choice = cxComboBoxAdaySiralamaOlcutu->currentText();
    Candidates::openAll(m_main.dataModule(), choice);
    m_main.session().ADAY_SIRALAMA_OLCUTU = choice;
    AyarDosyalari::writeAdaySiralamaOlcutu(m_main.session().ayarKlasoru(), choice);
}

void ContactsArea::showAllCandidates()
{
    Candidates::openAll(m_main.dataModule(), cxComboBoxAdaySiralamaOlcutu->currentText());
    m_main.activateInnerPage(QString::fromUtf8(CandidatesPage));
}

void ContactsArea::showAllWithInterviews()
{
    TDataModule1 &dm = m_main.dataModule();
    // The candidates are read and the current candidate's interviews opened before the page
    // switch.
    Candidates::openAll(dm, cxComboBoxAdaySiralamaOlcutu->currentText());
    Candidates::openInterviewsOfCurrent(dm);
    m_main.activateInnerPage(QString::fromUtf8(InterviewsPage));
    // openWithInterviews runs here only when the current tab is not the interviews page after
    // activation.
    if (candidateTab() != QString::fromUtf8(InterviewsPage))
        Candidates::openWithInterviews(dm);
}

void ContactsArea::openCandidateOf(const QVariant &candidateId)
{
    // A null id does nothing; otherwise the card is created before the lookup, even if the
    // candidate is not found.
    if (candidateId.isNull())
        return;
    TForm_Adaylar *card = candidateCard();
    // The card opens only when openOne succeeds and finds a row.
    if (!Candidates::openOne(m_main.dataModule(), candidateId) ||
        m_main.dataModule().ZQueryAdaylar->isEmpty())
        return;
    card->showCard();
    card->duzenle();
}

void ContactsArea::addInterviewForTrainee()
{
    TDataModule1 &dm = m_main.dataModule();
    Dataset *k = dm.ZQuery_Kursiyerler;
    if (!k->isOpen() || k->currentRow() < 0)
        return;
    // The trainee's values are read before the group switch and the searches move away from the
    // trainee list.
    const QString number = k->text(u"CuzdanTCKimlikNo"_s).trimmed();
    const QString name = k->text(u"CuzdanAdiSoyadi"_s);
    const QString email = k->text(u"EmailAdresi"_s);
    const QString mobile = k->text(u"CepTel1"_s);
    m_main.selectNavigationGroup(TfrmAnaForm::AdayGorusmeleri);
    cxComboBoxAdaylarVeriAlani->setCurrentText(u"TC Kimlik No"_s);
    cxComboBoxAdaylarAranacakDegerAlani->setEditText(number);
    // The number exactly: a part of it, or none at all, would find other people.
    const bool found = !number.isEmpty() &&
                       Candidates::search(dm, u"TC Kimlik No"_s, number, Candidates::Match::Exact,
                                          cxComboBoxAdaySiralamaOlcutu->currentText()) &&
                       !dm.ZQueryAdaylar->isEmpty();
    TForm_Adaylar *card = candidateCard();
    // When found, the card is shown and its kaydet and gorusmeYeni run on the candidate the exact
    // search selected.
    if (found) {
        card->showCard();
        card->kaydet();
        card->gorusmeYeni();
        return;
    }
    // Not found: all candidates are listed and a new candidate started through addCandidate; the
    // fields are filled only if the dataset really is in Insert state.
    Candidates::openAll(dm, cxComboBoxAdaySiralamaOlcutu->currentText());
    addCandidate();
    Dataset *a = dm.ZQueryAdaylar;
    if (a->state() != Dataset::State::Insert)
        return;
    a->setValue(u"CuzdanTCKimlikNo"_s, number);
    a->setValue(u"Adi_Soyadi"_s, name);
    a->setValue(u"email"_s, email);
    a->setValue(u"tel1"_s, mobile);
}

void ContactsArea::showInterviewsDue(const QDate &day)
{
    // Opens the interviews due on the day clicked in the calendar.
    openInterviewsDue(m_main.dataModule(), day);
}

// ---------------------------------------------------------------- companies and offers

TForm_firmalar *ContactsArea::companyCard()
{
    // Same create-once pattern as the candidate card.
    if (!m_companyCard)
        m_companyCard = new TForm_firmalar(m_main.dataModule(), &m_main);
    return m_companyCard;
}

TForm_firmalar_teklif *ContactsArea::offerCard()
{
    // The offer card also receives the main window's report component.
    if (!m_offerCard)
        m_offerCard = new TForm_firmalar_teklif(m_main.dataModule(), m_main.report(), &m_main);
    return m_offerCard;
}

void ContactsArea::addRecord()
{
    // m_offerMode, set by the last Firmalar or Teklifler group switch, picks offers or companies.
    if (m_offerMode) {
        offerCard()->showCard();
        offerCard()->yeniKayit();
    } else {
        companyCard()->showCard();
        companyCard()->yeniKayit();
    }
}

void ContactsArea::editRecord()
{
    if (m_offerMode) {
        offerCard()->showCard();
        offerCard()->duzenle();
    } else {
        companyCard()->showCard();
        companyCard()->duzenle();
    }
}

void ContactsArea::deleteRecord()
{
    TDataModule1 &dm = m_main.dataModule();
    QString error;
    if (m_offerMode) {
        // No current offer row, or a declined question, ends the command without a change.
        if (dm.ZQuery_firmalar_teklif->currentRow() < 0 ||
            !AppMessages::ask(u"Seçili olan Teklif silinsin mi?"_s, MessageSink::Icon::Question, QString(),
                              &m_main))
            return;
        if (!Offers::removeCurrent(dm, &error))
            AppMessages::error(error, QString(), &m_main);
        return;
    }
    if (dm.ZQuery_firmalar->currentRow() < 0 ||
        !AppMessages::ask(u"Seçili olan firma silinsin mi?"_s, MessageSink::Icon::Question, QString(),
                          &m_main))
        return;
    // A confirmation is shown when removal succeeds.
    if (Companies::removeCurrent(dm, &error))
        AppMessages::info(u"Firma başarıyla silindi"_s, QString(), &m_main);
}

void installContactsArea(TfrmAnaForm &main)
{
    // The main window is the object's parent, so it lives as long as the window.
    new ContactsArea(main);
}
