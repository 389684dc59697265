/*
 * Builds the trainee navigation group of the main window: a search and listing panel, the trainee
 * grid's visible columns and the handlers of the trainee and group commands. Panel buttons and the
 * search run TraineeLists queries on the data module's ZQuery_Kursiyerler and ZQuery_Grublar, then
 * rewrite the header above the pages through setTraineeHeader. m_listTitle is the shared state
 * that picks the header's wording: empty means "trainees of the current group", otherwise it names
 * the list shown. The registration form, group screens, picker and document printer are created on
 * first use, parented to the main window or to this object, and reused for the run. Sort choice
 * and payment limits are mirrored into the session and written to the settings files on every
 * change.
 */
#include "mainwindow/screens/TraineeArea.h"

#include "courses/CourseLists.h"
#include "courses/screens/TForm_grpdevre.h"
#include "courses/screens/TForm_grubler.h"
#include "courses/screens/TForm_gruplar.h"
#include "courses/screens/TForm_grupsec.h"
#include "courses/screens/TForm_konu.h"
#include "data/DataModule.h"
#include "mainwindow/CommandMap.h"
#include "mainwindow/TraineeLists.h"
#include "mainwindow/screens/ContactsArea.h"
#include "mainwindow/screens/NavigationBar.h"
#include "mainwindow/screens/TfrmAnaForm.h"
#include "registration/Belgeler.h"
#include "registration/screens/KayitDigerSayfasi.h"
#include "registration/screens/KursiyerOdemeAlani.h"
#include "registration/screens/TaksitOdemePaneli.h"
#include "registration/screens/Tkpx_Kayit_Formu.h"
#include "report/ReportComponent.h"
#include "report/screens/ReportPreviewDialog.h"
#include "session/AyarDosyalari.h"
#include "session/Oturum.h"
#include "ui/AppMessages.h"
#include "ui/DataGrid.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Caption of the inner page that shows ZQuery_Kursiyerler; header updates and the search compare
// activeInnerPage() against it.
const QString traineePage = u"Kursiyer Listesi"_s;

// Appends stem plus each number from `from` to `to` inclusive, e.g. ("Evrak", 1, 10) gives Evrak1
// … Evrak10; gives an empty list when from is greater than to.
QStringList numbered(const char *stem, int from, int to)
{
    QStringList l;
    for (int i = from; i <= to; ++i)
        l << QString::fromLatin1(stem) + QString::number(i);
    return l;
}

// Field names the trainee grid shows, in this order; each literal is split on single spaces, so
// two spaces in a row would add an empty name.
QStringList traineeGridFields()
{
    QStringList f =
        QStringLiteral(
            "id GrupKayitNo SiraNo OgrenciKayitNo CuzdanTCKimlikNo CuzdanAdiSoyadi CuzdanBabaAdi "
            "CuzdanAnaAdi CuzdanDogumYeri CuzdanDogumTarihi CuzdanCinsiyeti CuzdanMedeniHali "
            "CuzdanVerilisNedeni CuzdanSeriNo CuzdanDini CuzdanKanGrubu CuzdanKayitliOlduguIl "
            "CuzdanKayitliOlduguIlce CuzdanKayitliOlduguMahalle CuzdanKayitliOlduguKoy "
            "CuzdanKayitliOlduguCiltNo CuzdanKayitliOlduguAileSira CuzdanKayitliOlduguSiraNo "
            "CuzdanKayitNo CuzdanVerildigiYer CuzdanVerilisTarihi Mezuniyeti EvAdresi IsAdresi EvTel1 "
            "EvTel2 CepTel1 CepTel2 IsTel1 IsTel2 EmailAdresi TebligatAdresi KursiyerGrupProgrami "
            "KursiyerGrupDevresi KKayitDurumu KursDurumu ToplamKursUcreti Pesinat TaksitSayisi "
            "OdenenKursUcreti calc_ToplamBakiye SenetIcinNot")
            .split(u' ');
    f << numbered("Evrak", 1, 10);
    f << QStringLiteral("BirakmaNedeni BirakmaTarihi BirakmaNotuAciklama MazeretDilekcesi GelenEvrakDefterNo "
                        "SertifikaNo SertifikaVerildiMi SertifikaVerilisTarihi SertifikaBelgeTarihi "
                        "AlinanSertifikaUcreti KursBitirmeBelgesiNo KursBitirmeBelgesiVerildiMi "
                        "KursBitirmeBelgesiVerilisTarihi")
             .split(u' ');
    // The five exams are grouped by kind rather than by exam: all five payment dates, then all
    // five fees, then results, written and practical marks.
    f << numbered("SinavUcretOdemeTarihi", 1, 5) << numbered("SinavUcreti", 1, 5)
      << numbered("SinavSonucu", 1, 5) << numbered("Yazili", 1, 5) << numbered("Uygulama", 1, 5);
    // The exam-ID fields of exam 1 sit in this literal; the same three kinds for exams 2 to 5
    // follow.
    f << QStringLiteral(
             "Ortalama Derece FaturaUnvani FaturaAdresi FaturaVergiDairesi FaturaVergiNo Notlar "
             "KaydiSilindi TumIslemleriBitti SertifikaAlabilir SmsGonderilsin Ekleyen_Kullanici "
             "OdemeTuruDetay KayitTarihi KalanBakiye lkp_Programi lkp_Grubu Kurs_Baslama_Tarihi "
             "Kurs_Bitis_Tarihi Fatura_No Hatirlatma_Tarihi Hatirlatma_Notu GorusmeNotlari "
             "DevamEttigiSure_Saat DevamEttigiSure_Gun VeliCepTel1 VeliAdiSoyadi EkTanim1 EkTanim2 "
             "EkTanim3 ResimYolu SertifikaNotu SinavKimligiDuzenlendiMi1 SinavKimliginiAldiMi1 "
             "SinavKimligiAldigiTarih1")
             .split(u' ');
    f << numbered("SinavKimligiDuzenlendiMi", 2, 5) << numbered("SinavKimliginiAldiMi", 2, 5)
      << numbered("SinavKimligiAldigiTarih", 2, 5);
    f << QStringLiteral(
             "SertifikaDuzenlendiMi AlinanSertifikaUcretiTarihi KursDurumuKesinGecici CalismaDurumu "
             "YasalTakipteMi OkuduguOkul OkuduguOkulSinifi BiziNasilBuldu SaatlikMi calc2ToplamUcret "
             "calc2ToplamOdenen calc2ToplamKalan calc2AcilOdenmesiGereken")
             .split(u' ');
    return f;
}

// Adds a flat, left-aligned push button to the layout and returns it so the caller can connect its
// click.
QPushButton *item(QWidget *parent, QLayout *layout, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setFlat(true);
    b->setStyleSheet(u"text-align: left"_s);
    layout->addWidget(b);
    return b;
}

} // namespace

// Parented to the main window, so it lives as long as the frame. The panel must be built first,
// because restoreChoices and the handlers use its combo and spin boxes.
TraineeArea::TraineeArea(TfrmAnaForm &main) : QObject(&main), m_main(main)
{
    m_panel = buildPanel();
    m_main.navigationBar()->setGroupPanel(TfrmAnaForm::Kursiyer, m_panel);
    setColumns();
    installCommands();
    connect(&m_main, &TfrmAnaForm::innerPageActivated, this, &TraineeArea::onInnerPage);
    connect(&m_main, &TfrmAnaForm::firstActivated, this, &TraineeArea::restoreChoices);
    Dataset *k = m_main.dataModule().ZQuery_Kursiyerler;
    // The trainee header follows the row count whenever the trainee query opens or gains or loses
    // rows.
    connect(k, &Dataset::opened, this, &TraineeArea::updateTraineeHeader);
    connect(k, &QAbstractItemModel::rowsInserted, this, &TraineeArea::updateTraineeHeader);
    connect(k, &QAbstractItemModel::rowsRemoved, this, &TraineeArea::updateTraineeHeader);
    // So does the group list's header, when a group card adds or removes a row.
    Dataset *g = m_main.dataModule().ZQuery_Grublar;
    // The group header is rewritten only while the group list is the active page and its query is
    // open, so group changes made elsewhere leave another page's header alone.
    const auto groupCount = [this, g] {
        if (m_main.activeInnerPage() == u"Grup Listesi"_s && g->isOpen())
            m_main.setTraineeHeader(TraineeLists::groupHeader(g->recordCount()));
    };
    connect(g, &Dataset::opened, this, groupCount);
    connect(g, &QAbstractItemModel::rowsInserted, this, groupCount);
    connect(g, &QAbstractItemModel::rowsRemoved, this, groupCount);
}

// Returns without change while another inner page is active or the query is closed. An empty
// m_listTitle gives the header built from the current group; otherwise the title and count, e.g.
// "Arama Sonucu" with 12 rows.
void TraineeArea::updateTraineeHeader()
{
    TDataModule1 &dm = m_main.dataModule();
    const Dataset &k = *dm.ZQuery_Kursiyerler;
    if (m_main.activeInnerPage() != traineePage || !k.isOpen())
        return;
    m_main.setTraineeHeader(m_listTitle.isEmpty() ? TraineeLists::traineeHeader(*dm.ZQuery_Grublar, k.recordCount())
                                                  : TraineeLists::listHeader(m_listTitle, k.recordCount()));
}

// Runs once on firstActivated. A changed sort text emits currentTextChanged, so sortChanged
// re-sorts the list and writes the choice back; changed spin values likewise reach storeLimits.
void TraineeArea::restoreChoices()
{
    const Oturum &s = m_main.session();
    // The box offers only its own entries; the settings default "Müşteri No" leaves it as it is.
    if (m_sort->findText(s.SIRALAMA_OLCUTU) >= 0)
        m_sort->setCurrentText(s.SIRALAMA_OLCUTU);
    m_start->setValue(s.ODEME_KAYIT_BASLANGIC);
    m_count->setValue(s.ODEME_KAYIT_BITIS);
}

// The object names given below are the ones the rest of the program uses to find these widgets.
QWidget *TraineeArea::buildPanel()
{
    auto *panel = new QWidget;
    panel->setObjectName(u"KursiyerPaneli"_s);
    auto *v = new QVBoxLayout(panel);

    auto *search = new QGroupBox(u"Kursiyer Arama"_s, panel);
    auto *sv = new QVBoxLayout(search);
    sv->addWidget(new QLabel(u"Veri Alanı Seçimi"_s, search));
    m_column = new QComboBox(search);
    m_column->setObjectName(u"C_KolonAra"_s);
    m_column->addItems(TraineeLists::searchColumns());
    m_column->setCurrentText(u"Adı Soyadı"_s);
    sv->addWidget(m_column);
    sv->addWidget(new QLabel(u"Aranacak değer"_s, search));
    m_value = new QComboBox(search);
    m_value->setObjectName(u"E_Ara"_s);
    m_value->setEditable(true);
    // The deleted marker is the only drop-down entry; index -1 and an empty edit text make the box
    // start blank instead of showing it.
    m_value->addItem(TraineeLists::deletedMarker());
    m_value->setCurrentIndex(-1);
    m_value->setEditText(QString());
    sv->addWidget(m_value);
    m_mode = new QButtonGroup(search);
    // Button ids 0, 1, 2 are passed to TraineeLists::Match in runSearch, so this order decides
    // which match each button means; "içinde olan" (id 0) is checked by default.
    int id = 0;
    for (const auto &[name, caption] :
         {std::pair{"R_Icinde", u"içinde olan"_s}, std::pair{"R_Baslayan", u"ile başlayan"_s},
          std::pair{"R_Aynen", u"aynen"_s}}) {
        auto *r = new QRadioButton(caption, search);
        r->setObjectName(QString::fromLatin1(name));
        m_mode->addButton(r, id++);
        sv->addWidget(r);
    }
    m_mode->button(0)->setChecked(true);
    m_search = new QPushButton(u"Ara"_s, search);
    m_search->setObjectName(u"B_Ara"_s);
    // Stays disabled until updateSearchButton sees both a column and a value.
    m_search->setEnabled(false);
    sv->addWidget(m_search);
    sv->addWidget(new QLabel(u"Sıralama Ölçütü"_s, search));
    m_sort = new QComboBox(search);
    m_sort->setObjectName(u"cxComboBox1"_s);
    m_sort->addItems(TraineeLists::sortChoices());
    m_sort->setCurrentText(u"Adı Soyadı"_s);
    sv->addWidget(m_sort);
    sv->addWidget(new QLabel(u"Ödeme Kayıt Limiti"_s, search));
    m_start = new QSpinBox(search);
    m_start->setObjectName(u"cxSpinEditOdemeKayitBaslangic"_s);
    // Both limits accept 0 to 99999999; the count steps by 100 per click.
    m_start->setRange(0, 99999999);
    m_count = new QSpinBox(search);
    m_count->setObjectName(u"cxSpinEditOdemeKayitBitis"_s);
    m_count->setRange(0, 99999999);
    m_count->setSingleStep(100);
    const Oturum &s = m_main.session();
    // Set before the valueChanged connections further down, so building the panel does not write
    // the settings file.
    m_start->setValue(s.ODEME_KAYIT_BASLANGIC);
    m_count->setValue(s.ODEME_KAYIT_BITIS);
    sv->addWidget(m_start);
    sv->addWidget(m_count);
    v->addWidget(search);

    auto *groups = new QGroupBox(u"Gruplar"_s, panel);
    auto *gv = new QVBoxLayout(groups);
    // Each caption goes to listGroups as the filter; "Tümü" becomes an empty filter there.
    for (const QString &c : {u"Başlamadı"_s, u"Devam Ediyor"_s, u"Bitti"_s, u"Tümü"_s})
        connect(item(groups, gv, c), &QPushButton::clicked, this, [this, c] { listGroups(c); });
    v->addWidget(groups);
    auto *trainees = new QGroupBox(u"Kursiyerler"_s, panel);
    auto *tv = new QVBoxLayout(trainees);
    // "&Tüm Kursiyerler" keeps its ampersand as the button mnemonic; listTrainees compares with
    // the ampersand and strips it for the list title.
    for (const QString &c : {u"Ön Kayıt Kursiyerleri"_s, u"Seçili Grubun Kursiyerleri"_s,
                             u"&Tüm Kursiyerler"_s, u"Gruplu Tüm Kursiyerler"_s})
        connect(item(trainees, tv, c), &QPushButton::clicked, this, [this, c] { listTrainees(c); });
    v->addWidget(trainees);
    v->addStretch();

    // Choosing "Telefon" forces the "aynen" match (id 2). The typed value is saved, the list
    // cleared and the text put back, so only the drop-down entry is lost.
    connect(m_column, &QComboBox::currentTextChanged, this, [this](const QString &c) {
        if (c == u"Telefon"_s)
            m_mode->button(2)->setChecked(true);
        const QString typed = m_value->currentText();
        m_value->clear(); // "SİLİNEN" is offered only until the first column change
        m_value->setEditText(typed);
        updateSearchButton();
    });
    connect(m_value, &QComboBox::editTextChanged, this, &TraineeArea::updateSearchButton);
    // Enter searches only when the button would, i.e. when both column and value are filled.
    connect(m_value->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        if (m_search->isEnabled())
            runSearch();
    });
    // editingFinished also fires when the box loses focus, so leaving the field moves to the
    // trainee page.
    connect(m_value->lineEdit(), &QLineEdit::editingFinished, this,
            [this] { m_main.activateInnerPage(traineePage); });
    connect(m_search, &QPushButton::clicked, this, &TraineeArea::runSearch);
    connect(m_sort, &QComboBox::currentTextChanged, this, &TraineeArea::sortChanged);
    connect(m_start, &QSpinBox::valueChanged, this, &TraineeArea::storeLimits);
    connect(m_count, &QSpinBox::valueChanged, this, &TraineeArea::storeLimits);
    return panel;
}

// Nothing is set if the trainee grid view is not registered with the frame.
void TraineeArea::setColumns()
{
    if (DataGrid *g = m_main.grid(u"cxGridDBTableView2"_s))
        g->setVisibleFields(traineeGridFields());
}

// Ties ribbon commands and grid signals to this area. Paste starts disabled and is enabled only
// after a successful copy or cut.
void TraineeArea::installCommands()
{
    TDataModule1 &dm = m_main.dataModule();
    m_main.setCommandHandler(Cmd::KayitEkle, [this] { openForm(FormOpen::Add); });
    m_main.setCommandHandler(Cmd::KayitDuzenle, [this] { openForm(FormOpen::Edit); });
    if (DataGrid *trainees = m_main.grid(u"cxGridDBTableView2"_s)) {
        connect(trainees, &DataGrid::doubleClicked, this, [this] { openForm(FormOpen::Edit); });
        // Enter opens the form ready to save, as a double click does.
        connect(trainees, &DataGrid::enterPressed, this, [this] { openForm(FormOpen::Edit); });
    }
    m_main.setCommandHandler(Cmd::KayitSil, [this] { softDelete(); });
    m_main.setCommandHandler(Cmd::DevamListesi, [this] { print(TraineePrints::List::DevamDevamsizlik); });
    m_main.setCommandHandler(Cmd::TelefonListesi, [this] { print(TraineePrints::List::GrupTelefon); });
    // Captures the data module the local reference names, which the main window holds for its
    // whole life.
    m_main.setCommandHandler(Cmd::Yenile, [&dm] { dm.ZQuery_Kursiyerler->refresh(); });
    m_main.setCommandHandler(Cmd::KursiyerSirala, [this] { renumber(); });
    m_main.setCommandHandler(Cmd::GrubuSil, [this] { deleteGroup(); });
    m_main.setCommandHandler(Cmd::Kes, [this] { cut(); });
    m_main.setCommandHandler(Cmd::Kopyala, [this] { copy(); });
    m_main.setCommandHandler(Cmd::Yapistir, [this] { paste(); });
    if (QAction *a = m_main.command(Cmd::Yapistir))
        a->setEnabled(false);
    // the attendance certificates of the current trainee (ribbon "Sertifika")
    m_main.setCommandHandler(Cmd::SertifikaKursKatilim, [this] { documents().kursaKatilimBelgesi(); });
    m_main.setCommandHandler(Cmd::KursiyerKayitFormu, [this] { documents().kayitFormu(); });
    m_main.setCommandHandler(Cmd::SertifikaSeminerBasari, [this] { documents().seminerdeBasariBelgesi(); });

    // Screens created on first use and kept for the run.
    m_main.setCommandHandler(Cmd::Devreler, [this, &dm] {
        if (!m_periods)
            m_periods = new TForm_grpdevre(dm, &m_main);
        m_periods->showList(openPeriods);
    });
    m_main.setCommandHandler(Cmd::Konular, [this, &dm] {
        if (!m_subjects)
            m_subjects = new TForm_konu(dm, &m_main);
        m_subjects->showList(openSubjects);
    });
    m_main.setCommandHandler(Cmd::Programlar, [this, &dm] {
        if (!m_programmes)
            m_programmes = new TForm_gruplar(dm, &m_main);
        m_programmes->showList(openProgrammes);
    });
    // One TForm_grubler is shared by the three group commands and the group grid's double click
    // and Enter; it reads its course types from KursTuru.ini in the settings folder.
    auto card = [this, &dm] {
        if (!m_card)
            m_card = new TForm_grubler(dm, QDir(m_main.session().ayarKlasoru()).filePath(u"KursTuru.ini"_s),
                                       &m_main);
        return m_card;
    };
    m_main.setCommandHandler(Cmd::GrupEkle, [card] { card()->showAppend(); });
    m_main.setCommandHandler(Cmd::GrupDuzenle, [card] { card()->showEdit(); });
    m_main.setCommandHandler(Cmd::GrupKartlari, [card] { card()->showAll(); });
    if (DataGrid *groups = m_main.grid(u"cxGridDBTableView1"_s)) {
        connect(groups, &DataGrid::doubleClicked, this, [card] { card()->showEdit(); });
        connect(groups, &DataGrid::enterPressed, this, [card] { card()->showEdit(); });
    }
    m_main.setCommandHandler(Cmd::GrupDegistir, [this] { picker()->showPicker(); });
}

// Built on first use; pickerClosed is connected once here, so every later close of the picker
// reloads the current group's trainees.
TForm_grupsec *TraineeArea::picker()
{
    if (!m_picker) {
        m_picker = new TForm_grupsec(m_main.dataModule(),
                                     QDir(m_main.session().ayarKlasoru()).filePath(u"GrubSecGr.ini"_s), &m_main);
        connect(m_picker, &TForm_grupsec::closedPicker, this, &TraineeArea::pickerClosed);
    }
    return m_picker;
}

// Edit needs an open trainee query with a current row, otherwise a warning and no form. Add on a
// closed query first loads the current group's trainees, with a null group when no group row is
// current; a failed load stops before the form opens.
void TraineeArea::openForm(FormOpen how)
{
    TDataModule1 &dm = m_main.dataModule();
    Dataset &k = *dm.ZQuery_Kursiyerler;
    if (how != FormOpen::Add && (!k.isOpen() || k.currentRow() < 0)) {
        AppMessages::warning(u"Düzenlenecek kursiyer seçilmedi. Önce listeden bir kursiyer seçiniz."_s,
                             QString(), &m_main);
        return;
    }
    if (how == FormOpen::Add && !k.isOpen()) {
        // A new trainee joins the current group's list.
        const QVariant group = dm.ZQuery_Grublar->isOpen() && dm.ZQuery_Grublar->currentRow() >= 0
                                   ? dm.ZQuery_Grublar->value(u"GKNo"_s)
                                   : QVariant();
        if (!TraineeLists::groupTrainees(k, group)) {
            AppMessages::error(k.lastError(), QString(), &m_main);
            return;
        }
    }
    // The registration form is built on first use by form() and reused.
    Tkpx_Kayit_Formu *form = this->form();
    switch (how) {
    case FormOpen::Add:
        form->kayitEkle();
        break;
    case FormOpen::Edit:
        form->kayitDuzenle();
        break;
    }
}

// Looks the contacts area up among the main window's children; does nothing if none is installed.
void TraineeArea::addCandidateInterview()
{
    if (auto *contacts = m_main.findChild<ContactsArea *>())
        contacts->addInterviewForTrainee();
}

// All prints share the frame's one report component: it is prepared for the chosen list, then
// previewed over the main window.
void TraineeArea::print(TraineePrints::List list)
{
    ReportComponent &report = m_main.report();
    TraineePrints::prepare(report, m_main.dataModule(), list);
    ReportPreviewDialog::preview(report, &m_main);
}

// Clears m_listTitle so the header names the group again, then reloads that group's trainees; with
// no current group row the group value is null.
void TraineeArea::pickerClosed()
{
    TDataModule1 &dm = m_main.dataModule();
    Dataset &g = *dm.ZQuery_Grublar;
    Dataset &k = *dm.ZQuery_Kursiyerler;
    const QVariant group = g.isOpen() && g.currentRow() >= 0 ? g.value(u"GKNo"_s) : QVariant();
    m_listTitle.clear();
    if (!TraineeLists::groupTrainees(k, group))
        AppMessages::error(k.lastError(), QString(), &m_main);
    updateTraineeHeader();
}

void TraineeArea::updateSearchButton()
{
    m_search->setEnabled(!m_value->currentText().isEmpty() && !m_column->currentText().isEmpty());
}

Tkpx_Kayit_Formu *TraineeArea::registrationForm() const
{
    return m_form;
}

// Builds the form once. Parcalar carries callbacks the form calls with itself: the payment panel,
// the entries of its two print menus and the group choice.
Tkpx_Kayit_Formu *TraineeArea::form()
{
    if (m_form)
        return m_form;
    Tkpx_Kayit_Formu::Parcalar parcalar;
    parcalar.odemePaneli = [this](Tkpx_Kayit_Formu &f) -> QWidget * {
        return new KursiyerOdemeAlani(f.dataModule(), m_main.report());
    };
    // The two toolbars' "Yazdır" menus; the receipt of the payment row stands among
    // the invoice toolbar's prints as under the payment grid.
    parcalar.belgeler = [this](Tkpx_Kayit_Formu &f) {
        Belgeler &b = documents();
        for (const auto &[caption, handler] : b.kayitMenusu())
            f.addDocumentCommand(caption, handler);
        // In the invoice menu a "Tahsilat Makbuzu" entry is inserted just before "Kayıt Formu";
        // the "Kayıt Formu" entry itself is still added right after.
        for (const auto &[caption, handler] : b.faturaMenusu()) {
            if (caption == u"Kayıt Formu"_s)
                f.addDocumentCommand(
                    u"Tahsilat Makbuzu"_s,
                    [&f] {
                        // The receipt needs the form's payment area and its instalment panel;
                        // without them the user is told to save the trainee and select an
                        // instalment row first.
                        auto *odeme = f.findChild<KursiyerOdemeAlani *>();
                        if (odeme && odeme->panel())
                            odeme->panel()->makbuz();
                        else
                            AppMessages::info(u"Tahsilat makbuzu için önce kursiyeri kaydedip taksit satırını "
                                              u"seçiniz."_s,
                                              QString(), &f);
                    },
                    Tkpx_Kayit_Formu::Menu::Fatura);
            f.addDocumentCommand(caption, handler, Tkpx_Kayit_Formu::Menu::Fatura);
        }
    };
    // Group choice inside the form goes through the same picker the "GrupDegistir" command uses.
    parcalar.grupSec = [this](Tkpx_Kayit_Formu &) { return picker()->pickGroup(); };
    m_form = new Tkpx_Kayit_Formu(m_main.dataModule(), parcalar, &m_main);
    connect(m_form, &Tkpx_Kayit_Formu::adayGorusmesiEkleIstendi, this, &TraineeArea::addCandidateInterview);
    // Looked up after construction, since the payment area is made by the form through
    // odemePaneli; when it is absent, the instalment commands stay unlinked.
    if (auto *odeme = m_form->findChild<KursiyerOdemeAlani *>())
        odeme->planKomutlariniBagla(m_form->diger()->taksitle(), m_form->taksitlendirAction(),
                                    m_form->kaydetAction());
    return m_form;
}

// Built on first use and parented to this area; the user's name is taken from the session at that
// moment, and previews go through the shared report component.
Belgeler &TraineeArea::documents()
{
    if (!m_documents) {
        m_documents = new Belgeler(m_main.dataModule(), m_main.report(), this);
        m_documents->setKullaniciAdiSoyadi(m_main.session().AdiSoyadi);
        m_documents->setGoster([this] { ReportPreviewDialog::preview(m_main.report(), &m_main); });
    }
    return *m_documents;
}

// Activates the trainee page only when another page is active, so the query the caller runs
// afterwards decides which list is shown.
void TraineeArea::ensureTraineePage()
{
    if (m_main.activeInnerPage() != traineePage)
        m_main.activateInnerPage(traineePage);
}

// BalanceSuspend lives for the whole function. The instalment window gives first row and row
// count, (0, 100) unless an area supplies it. The title is set before the query, so a failed
// search still shows "Arama Sonucu".
void TraineeArea::runSearch()
{
    ensureTraineePage();
    TDataModule1 &dm = m_main.dataModule();
    TraineeLists::BalanceSuspend off(m_main.session());
    const auto [start, count] = m_main.instalmentWindow();
    m_listTitle = u"Arama Sonucu"_s;
    if (!TraineeLists::search(*dm.ZQuery_Kursiyerler, m_column->currentText(), m_value->currentText(),
                              TraineeLists::Match(m_mode->checkedId()), m_sort->currentText(), start, count))
        AppMessages::error(dm.ZQuery_Kursiyerler->lastError(), QString(), &m_main);
    updateTraineeHeader();
}

// "Gruplu Tüm Kursiyerler" has its own page: if it is not active, switching to it runs the query;
// if it already is, the query is closed and reopened here.
void TraineeArea::listTrainees(const QString &item)
{
    TDataModule1 &dm = m_main.dataModule();
    Dataset &k = *dm.ZQuery_Kursiyerler;
    if (item == u"Gruplu Tüm Kursiyerler"_s) {
        if (m_main.activeInnerPage() != u"Gruplu Kursiyer Listesi"_s) {
            m_main.activateInnerPage(u"Gruplu Kursiyer Listesi"_s); // its switch runs the query
            return;
        }
        dm.ZQueryGrupluTumKursiyerler->close();
        if (!dm.ZQueryGrupluTumKursiyerler->open())
            AppMessages::error(dm.ZQueryGrupluTumKursiyerler->lastError(), QString(), &m_main);
        return;
    }
    ensureTraineePage();
    TraineeLists::BalanceSuspend off(m_main.session());
    bool ok = false;
    // The title is the caption without its ampersand, e.g. "&Tüm Kursiyerler" becomes "Tüm
    // Kursiyerler"; the group case below clears it so the header names the group.
    m_listTitle = QString(item).remove(u'&');
    if (item == u"&Tüm Kursiyerler"_s) {
        ok = TraineeLists::allTrainees(k);
    } else if (item == u"Ön Kayıt Kursiyerleri"_s) {
        ok = TraineeLists::preRegistered(k);
    } else {
        m_listTitle.clear();
        ok = TraineeLists::groupTrainees(k, dm.ZQuery_Grublar->isOpen() ? dm.ZQuery_Grublar->value(u"GKNo"_s)
                                                                        : QVariant());
    }
    if (!ok)
        AppMessages::error(k.lastError(), QString(), &m_main);
    updateTraineeHeader();
}

// The balance is suspended only for the "Başlamadı" filter. The group page is activated after the
// query, even when it failed.
void TraineeArea::listGroups(const QString &item)
{
    Dataset &g = *m_main.dataModule().ZQuery_Grublar;
    std::optional<TraineeLists::BalanceSuspend> off;
    if (item == u"Başlamadı"_s)
        off.emplace(m_main.session());
    if (!TraineeLists::groups(g, item == u"Tümü"_s ? QString() : item))
        AppMessages::error(g.lastError(), QString(), &m_main);
    m_main.activateInnerPage(u"Grup Listesi"_s);
}

// Re-queries on each page switch: the trainee page reloads the current group's trainees with a
// cleared title, the grouped and books pages close and reopen their queries, and the group page
// only refreshes its header.
void TraineeArea::onInnerPage(const QString &caption)
{
    TDataModule1 &dm = m_main.dataModule();
    Dataset &g = *dm.ZQuery_Grublar;
    if (caption == u"Grup Listesi"_s) {
        if (g.isOpen())
            m_main.setTraineeHeader(TraineeLists::groupHeader(g.recordCount()));
    } else if (caption == traineePage) {
        Dataset &k = *dm.ZQuery_Kursiyerler;
        const QVariant group = g.isOpen() && g.currentRow() >= 0 ? g.value(u"GKNo"_s) : QVariant();
        m_listTitle.clear();
        if (!TraineeLists::groupTrainees(k, group))
            AppMessages::error(k.lastError(), QString(), &m_main);
        updateTraineeHeader();
    } else if (caption == u"Gruplu Kursiyer Listesi"_s) {
        dm.ZQueryGrupluTumKursiyerler->close();
        if (!dm.ZQueryGrupluTumKursiyerler->open())
            AppMessages::error(dm.ZQueryGrupluTumKursiyerler->lastError(), QString(), &m_main);
    } else if (caption == u"Kursiyerlere Verilen Kitaplar"_s) {
        dm.ZQueryTumKursiyerlereVerilenKitaplar->close();
        if (!dm.ZQueryTumKursiyerlereVerilenKitaplar->open())
            AppMessages::error(dm.ZQueryTumKursiyerlereVerilenKitaplar->lastError(), QString(), &m_main);
    }
}

// Re-sorts the open trainee list, stores the choice in the session and settings file, then writes
// the limits as well; a failed sort still stores the choice.
void TraineeArea::sortChanged(const QString &choice)
{
    Oturum &s = m_main.session();
    TDataModule1 &dm = m_main.dataModule();
    if (!TraineeLists::sortAll(*dm.ZQuery_Kursiyerler, choice))
        AppMessages::error(dm.ZQuery_Kursiyerler->lastError(), QString(), &m_main);
    s.SIRALAMA_OLCUTU = choice;
    QString error;
    if (!AyarDosyalari::writeSiralamaOlcutu(s.ayarKlasoru(), choice, &error))
        AppMessages::error(error, QString(), &m_main);
    storeLimits();
}

// Copies both spin values into the session before writing, so the session changes even when the
// write fails.
void TraineeArea::storeLimits()
{
    Oturum &s = m_main.session();
    s.ODEME_KAYIT_BASLANGIC = m_start->value();
    s.ODEME_KAYIT_BITIS = m_count->value();
    QString error;
    if (!AyarDosyalari::writeOdemeKayitLimitleri(s.ayarKlasoru(), s.ODEME_KAYIT_BASLANGIC,
                                                 s.ODEME_KAYIT_BITIS, &error))
        AppMessages::error(error, QString(), &m_main);
}

// Does nothing without a current trainee row; after confirmation the row is marked deleted through
// TraineeLists and a success message follows.
void TraineeArea::softDelete()
{
    Dataset &k = *m_main.dataModule().ZQuery_Kursiyerler;
    if (!k.isOpen() || k.currentRow() < 0)
        return;
    if (!AppMessages::ask(u"Seçili olan kayıt silinsin mi?"_s, MessageSink::Icon::Question, QString(),
                          &m_main))
        return;
    QString error;
    if (!TraineeLists::softDelete(k, &error)) {
        AppMessages::error(error, QString(), &m_main);
        return;
    }
    AppMessages::info(u"Kayıt başarıyla silindi"_s, QString(), &m_main);
}

// Grid repaints are off while every row is renumbered and switched back on before any error is
// shown.
void TraineeArea::renumber()
{
    Dataset &k = *m_main.dataModule().ZQuery_Kursiyerler;
    if (!AppMessages::ask(u"Kursiyerler tekrar sıralansın [Sıra No] mı?"_s, MessageSink::Icon::Warning,
                          QString(), &m_main))
        return;
    DataGrid *g = m_main.grid(u"cxGridDBTableView2"_s);
    if (g)
        g->setUpdatesEnabled(false);
    QString error;
    const bool ok = TraineeLists::renumber(k, &error);
    if (g)
        g->setUpdatesEnabled(true);
    if (!ok)
        AppMessages::error(error, QString(), &m_main);
}

// Needs a current group row. After the group, its trainees and payments are deleted, the group
// query is refreshed and the trainees of whatever group is then current are loaded, null if none;
// the header gets the new group count.
void TraineeArea::deleteGroup()
{
    TDataModule1 &dm = m_main.dataModule();
    Dataset &g = *dm.ZQuery_Grublar;
    if (!g.isOpen() || g.currentRow() < 0)
        return;
    if (!AppMessages::ask(u"Seçili olan Grup Kartı,Grup İçindeki Tüm Öğrenciler ve Ödemeleri Silinsin mi?"_s,
                          MessageSink::Icon::Warning, QString(), &m_main))
        return;
    QString error;
    if (!TraineeLists::deleteGroup(dm.database(), g.value(u"GKNo"_s), &error)) {
        AppMessages::error(error, QString(), &m_main);
        return;
    }
    g.refresh();
    TraineeLists::groupTrainees(*dm.ZQuery_Kursiyerler,
                                g.currentRow() >= 0 ? g.value(u"GKNo"_s) : QVariant());
    m_main.setTraineeHeader(TraineeLists::groupHeader(g.recordCount()));
}

// A successful copy enables paste and renumbers the trainee list.
void TraineeArea::copy()
{
    Dataset &k = *m_main.dataModule().ZQuery_Kursiyerler;
    if (!m_clipboard.copy(k))
        return;
    m_main.command(Cmd::Yapistir)->setEnabled(true);
    QString error;
    if (!TraineeLists::renumber(k, &error))
        AppMessages::error(error, QString(), &m_main);
}

// Needs a current trainee and confirmation; a successful cut enables paste.
void TraineeArea::cut()
{
    Dataset &k = *m_main.dataModule().ZQuery_Kursiyerler;
    if (!k.isOpen() || k.currentRow() < 0)
        return;
    if (!AppMessages::ask(
            u"Seçili olan Kursiyer Kartı, hafızaya alınıp, bu gruptan silinecektir. Onaylıyormusunz?"_s,
            MessageSink::Icon::Warning, u"Kursiyer [Kes] Mesajı"_s, &m_main))
        return;
    // The row stays until the paste moves it, so a cut never pasted loses nothing.
    if (!m_clipboard.cut(k))
        return;
    m_main.command(Cmd::Yapistir)->setEnabled(true);
    AppMessages::info(u"Başarıyla hafızaya alındı."_s, QString(), &m_main);
}

// Moves what copy or cut stored into the current group; a refusal is shown as a warning with the
// clipboard's message.
void TraineeArea::paste()
{
    TDataModule1 &dm = m_main.dataModule();
    QString error;
    if (!m_clipboard.paste(*dm.ZQuery_Kursiyerler, *dm.ZQuery_Grublar, &error)) {
        AppMessages::warning(error, QString(), &m_main);
        return;
    }
    AppMessages::info(u"Başarıyla eklendi."_s, QString(), &m_main);
}

// No pointer is kept; the main window, as QObject parent, owns and deletes the area.
void installTraineeArea(TfrmAnaForm &main)
{
    new TraineeArea(main);
}
