/*
 * The "Program Tanımları" window has three tabs. The first edits the shared definitions through a
 * dataset of its own. The second reads and writes this PC's option file, with the checkbox
 * couplings, and edits the shared unit exam names. The third edits the course row through the
 * shared kurum dataset. The constructor builds the tabs before loadOptions, which fills the option
 * controls before wiring their couplings. Switching tabs requeries the definitions or refreshes
 * the SMS account fields. Closing cancels any edit still open on the three datasets.
 */
#include "session/screens/TForm1.h"

#include "data/DataModule.h"
#include "data/Schema.h"
#include "session/AyarDosyalari.h"
#include "session/Oturum.h"
#include "session/ProgramDefinitions.h"
#include "ui/AppMessages.h"
#include "ui/DataGrid.h"
#include "ui/DbDateEdit.h"
#include "ui/DbLineEdit.h"
#include "ui/RecordCommands.h"
#include "ui/WindowPlacement.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// These are the words the option file stores; loadOptions reads them back through
// OptionsSettings::evet.
QString definitionsYesNo(const QCheckBox *b)
{
    return b->isChecked() ? u"Evet"_s : u"Hayır"_s;
}

QHBoxLayout *definitionsButtonRow(const QList<QPushButton *> &buttons)
{
    // Auto-default is turned off on each button, and a stretch pushes the row to the left.
    auto *row = new QHBoxLayout;
    for (QPushButton *b : buttons) {
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    row->addStretch();
    return row;
}

} // namespace

TForm1::TForm1(TDataModule1 &dm, Oturum &session, QWidget *parent)
    : QWidget(parent, Qt::Window), m_dm(dm), m_session(session)
{
    setObjectName(u"TForm1"_s);
    setWindowTitle(u"Program Tanımları"_s);
    setAttribute(Qt::WA_DeleteOnClose);

    // A dataset of the screen's own: single definitions are read through the shared
    // one, which would replace the rows under the user's eyes.
    m_definitions = new Dataset(u"ZQuery_sys_var_Tanimlar"_s, this);
    m_definitions->setConnectionName(dm.connectionName());
    m_definitions->setMessageSink(dm.messageSink());
    // The lambda reads VtSifre from the session each time the rules run, so a later change in the
    // session is picked up.
    ProgramDefinitions::attachRules(*m_definitions, dm, [this] { return m_session.VtSifre; });

    cxPageControl1 = new QTabWidget(this);
    cxPageControl1->setObjectName(u"cxPageControl1"_s);
    // The tabs are added before currentChanged is connected. Adding the first tab emits
    // currentChanged(0), which would otherwise run requeryDefinitions during construction.
    cxPageControl1->addTab(buildDefinitionsTab(), u"Program Tanımları"_s);
    cxPageControl1->addTab(buildOptionsTab(), u"Seçenekler"_s);
    cxPageControl1->addTab(buildCourseTab(), u"Kurum Bilgileri"_s);
    auto *v = new QVBoxLayout(this);
    v->addWidget(cxPageControl1);

    // loadOptions needs the option controls that buildOptionsTab created.
    loadOptions();
    connect(cxPageControl1, &QTabWidget::currentChanged, this, &TForm1::tabChanged);
    resizeWithinScreen(this, QSize(900, 640));
}

QWidget *TForm1::buildDefinitionsTab()
{
    auto *page = new QWidget;
    B_Duzenle = new QPushButton(u"Düzenle"_s);
    B_Kaydet = new QPushButton(u"Kaydet"_s);
    B_Iptal = new QPushButton(u"İptal"_s);
    B_Tazele = new QPushButton(u"Tazele (Yenile)"_s);
    cxGrid1 = new DataGrid;
    cxGrid1->setObjectName(u"cxGrid1"_s);
    cxGrid1->setDataset(m_definitions);
    cxGrid1->setVisibleFields({u"sys_name"_s, u"sys_value"_s});
    cxGrid1->setColumnCaption(u"sys_name"_s, u"Tanım Adı"_s);
    cxGrid1->setColumnCaption(u"sys_value"_s, u"Tanım Değeri"_s);
    cxGrid1->setColumnWidth(u"sys_name"_s, 330);
    cxGrid1->setColumnWidth(u"sys_value"_s, 480);
    cxGrid1->setFilterRowVisible(false);
    cxGrid1->setEditable(true);
    cxGrid1->setRowsAddable(false);
    cxGrid1->setColumnReadOnly(u"sys_name"_s);
    // The editor is chosen per row from that row's definition name. Secret values get a password
    // editor. List-only values get a closed choice list. Any other kind gets a default CellEditor.
    // The store names are read afresh each time an editor opens.
    cxGrid1->setCellEditor(u"sys_value"_s, [this](int row) {
        using K = ProgramDefinitions::ValueChoices::Kind;
        const QString name = m_definitions->value(row, u"sys_name"_s).toString();
        const ProgramDefinitions::ValueChoices c =
            ProgramDefinitions::choicesFor(name, ProgramDefinitions::storeNames(m_dm));
        DataGrid::CellEditor e;
        if (c.kind == K::Secret) {
            e.kind = DataGrid::CellEditor::Kind::Password;
        } else if (c.kind == K::ListOnly) {
            e.kind = DataGrid::CellEditor::Kind::Choices;
            e.items = c.items;
            e.listOnly = true;
        }
        return e;
    });

    connect(B_Duzenle, &QPushButton::clicked, this, [this] { RecordCommands::edit(*m_definitions); });
    connect(B_Kaydet, &QPushButton::clicked, this, [this] {
        // The grid's open editor is written into the dataset first. Nothing is posted when that is
        // refused or when the dataset is not editing.
        if (cxGrid1->commitEdit() && m_definitions->isEditing())
            m_definitions->post();
    });
    connect(B_Iptal, &QPushButton::clicked, this, [this] { m_definitions->cancel(); });
    connect(B_Tazele, &QPushButton::clicked, this, [this] {
        // An open dataset is refreshed in place. A closed one is opened through
        // requeryDefinitions, which first commits any pending edit.
        if (m_definitions->isOpen())
            m_definitions->refresh();
        else
            requeryDefinitions();
    });

    auto *v = new QVBoxLayout(page);
    v->addLayout(definitionsButtonRow({B_Duzenle, B_Kaydet, B_Iptal, B_Tazele}));
    v->addWidget(cxGrid1, 1);
    return page;
}

QWidget *TForm1::buildOptionsTab()
{
    auto *page = new QWidget;
    cxCheckBox3 = new QCheckBox(u"&Balon Mesajı Göster"_s);
    cxLabelBalon = new QLabel(u"Baloon Gösterme Süresi"_s);
    cxSpinEdit3 = new QSpinBox;
    cxSpinEdit3->setRange(0, 600000);
    cxSpinEdit3->setSingleStep(1000);
    cxCheckBox4 = new QCheckBox(u"&Telefon çalınca programı en öne getir"_s);
    cxCheckBox5 = new QCheckBox(u"&Telefon çalınca Gelen Çağrı ekranı göster"_s);
    cxCheckBox6 = new QCheckBox(u"&Açılışta Hatırlatma Ekranı göster"_s);
    cxCheckBox7 = new QCheckBox(u"&Cep Telefonu GPRS Modemi Kullan"_s);
    cxSpinEdit4 = new QSpinBox;
    cxSpinEdit4->setRange(0, 255);
    cxCheckBox8 = new QCheckBox(u"&Webden SMS Şifremi Kullan "_s);
    cxTextEdit3 = new QLineEdit;
    cxTextEdit3->setReadOnly(true);
    cxTextEdit4 = new QLineEdit;
    cxTextEdit4->setReadOnly(true);
    cxComboBox2 = new QComboBox;
    // The empty third entry allows no company to be chosen.
    cxComboBox2->addItems({u"toplusms"_s, u"kaynaksms"_s, QString()});
    cxTextEdit5 = new QLineEdit;
    cxCheckBoxOtomatikBakiyeHesaplama = new QCheckBox(u"Otomatik Bakiye Hesaplama **"_s);
    cxButton1 = new QPushButton(u"Kaydet"_s);
    cxButton1->setAutoDefault(false);
    // The object names are given so these controls can be found by name.
    const QList<std::pair<QWidget *, const char *>> names{
        {cxCheckBox3, "cxCheckBox3"},
        {cxSpinEdit3, "cxSpinEdit3"},
        {cxCheckBox4, "cxCheckBox4"},
        {cxCheckBox5, "cxCheckBox5"},
        {cxCheckBox6, "cxCheckBox6"},
        {cxCheckBox7, "cxCheckBox7"},
        {cxSpinEdit4, "cxSpinEdit4"},
        {cxCheckBox8, "cxCheckBox8"},
        {cxTextEdit3, "cxTextEdit3"},
        {cxTextEdit4, "cxTextEdit4"},
        {cxComboBox2, "cxComboBox2"},
        {cxTextEdit5, "cxTextEdit5"},
        {cxCheckBoxOtomatikBakiyeHesaplama, "cxCheckBoxOtomatikBakiyeHesaplama"},
        {cxButton1, "cxButton1"}};
    for (const auto &[w, name] : names)
        w->setObjectName(QString::fromLatin1(name));

    auto *call = new QGroupBox(u"Arayan Bildirimi"_s);
    auto *cg = new QGridLayout(call);
    cg->addWidget(cxCheckBox3, 0, 0, 1, 2);
    cg->addWidget(cxLabelBalon, 1, 0);
    cg->addWidget(cxSpinEdit3, 1, 1);
    cg->addWidget(cxCheckBox4, 2, 0, 1, 2);
    cg->addWidget(cxCheckBox5, 3, 0, 1, 2);
    cg->addWidget(cxCheckBox6, 4, 0, 1, 2);

    auto *sms = new QGroupBox(u"SMS"_s);
    auto *sf = new QFormLayout(sms);
    sf->addRow(cxCheckBox7);
    sf->addRow(u"Com Port :"_s, cxSpinEdit4);
    sf->addRow(cxCheckBox8);
    sf->addRow(u"Kullanıcı Adı :"_s, cxTextEdit3);
    sf->addRow(u"Şifre :"_s, cxTextEdit4);
    sf->addRow(u"SMS Firması :"_s, cxComboBox2);

    auto *other = new QFormLayout;
    other->addRow(u"Resim Yolu :"_s, cxTextEdit5);
    other->addRow(cxCheckBoxOtomatikBakiyeHesaplama);

    // Unit exam names: appended and edited in place.
    Dataset *exams = m_dm.ZQuery_UniteSinavAdlari;
    cxGrid4 = new DataGrid;
    cxGrid4->setObjectName(u"cxGrid4"_s);
    cxGrid4->setDataset(exams);
    cxGrid4->setVisibleFields({u"unite_sinav_adi"_s});
    cxGrid4->setColumnCaption(u"unite_sinav_adi"_s, u"Ünite - Sınav Adı"_s);
    cxGrid4->setColumnWidth(u"unite_sinav_adi"_s, 220);
    cxGrid4->setFilterRowVisible(false);
    cxGrid4->setEditable(true);
    B_SinavEkle = new QPushButton(u"Ekle"_s);
    B_SinavKaydet = new QPushButton(u"Kaydet"_s);
    B_SinavIptal = new QPushButton(u"İptal"_s);
    connect(B_SinavEkle, &QPushButton::clicked, this, [this] {
        // The table is opened on demand, so Ekle works even when nothing has loaded it yet.
        if (!m_dm.ZQuery_UniteSinavAdlari->isOpen())
            ProgramDefinitions::openUnitExamNames(m_dm);
        cxGrid4->appendRow();
    });
    connect(B_SinavKaydet, &QPushButton::clicked, this, [this] {
        if (cxGrid4->commitEdit() && m_dm.ZQuery_UniteSinavAdlari->isEditing())
            m_dm.ZQuery_UniteSinavAdlari->post();
    });
    connect(B_SinavIptal, &QPushButton::clicked, this, [this] { m_dm.ZQuery_UniteSinavAdlari->cancel(); });
    auto *examBox = new QGroupBox(u"Ünite - Sınav Adları"_s);
    auto *ev = new QVBoxLayout(examBox);
    ev->addLayout(definitionsButtonRow({B_SinavEkle, B_SinavKaydet, B_SinavIptal}));
    ev->addWidget(cxGrid4, 1);

    auto *left = new QVBoxLayout;
    left->addWidget(call);
    left->addWidget(sms);
    left->addLayout(other);
    left->addLayout(definitionsButtonRow({cxButton1}));
    left->addStretch();
    auto *h = new QHBoxLayout(page);
    h->addLayout(left, 3);
    h->addWidget(examBox, 2);
    return page;
}

QWidget *TForm1::buildCourseTab()
{
    Dataset *kurum = m_dm.ZQuery_Kurum;
    auto *page = new QWidget;
    B_KurumDuzenle = new QPushButton(u"Düzenle"_s);
    B_KurumKaydet = new QPushButton(u"Kaydet"_s);
    B_KurumIptal = new QPushButton(u"İptal"_s);
    B_KurumYenile = new QPushButton(u"Yenile"_s);
    // The lambdas hold the raw kurum pointer, so the data module must outlive this window.
    connect(B_KurumDuzenle, &QPushButton::clicked, this, [kurum] { RecordCommands::edit(*kurum); });
    connect(B_KurumKaydet, &QPushButton::clicked, this, [kurum] {
        if (kurum->isEditing())
            kurum->post();
    });
    connect(B_KurumIptal, &QPushButton::clicked, this, [kurum] { kurum->cancel(); });
    connect(B_KurumYenile, &QPushButton::clicked, this, [this, kurum] {
        if (kurum->isOpen())
            kurum->refresh();
        else
            ProgramDefinitions::openCourse(m_dm);
    });

    cxDBVerticalGrid1 = new QWidget;
    cxDBVerticalGrid1->setObjectName(u"cxDBVerticalGrid1"_s);
    auto *form = new QFormLayout(cxDBVerticalGrid1);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    // The editor is chosen from the schema: date columns get a date edit. Every other column gets
    // a line edit, including one the schema does not know.
    for (const QString &field : ProgramDefinitions::courseFields()) {
        const ColumnDef *col = Schema::column(u"kurum", field);
        QWidget *editor = nullptr;
        if (col && col->kind == ColumnKind::Date) {
            editor = new DbDateEdit(kurum, field);
        } else {
            auto *line = new DbLineEdit(kurum, field);
            // The key of the one row: the running numbers are found by it.
            line->setReadOnly(field == u"id"_s);
            editor = line;
        }
        // Each editor is named after its field, which is how courseEditor finds it.
        editor->setObjectName(field);
        form->addRow(Schema::label(u"kurum", field), editor);
    }
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setWidget(cxDBVerticalGrid1);

    auto *v = new QVBoxLayout(page);
    v->addLayout(definitionsButtonRow({B_KurumDuzenle, B_KurumKaydet, B_KurumIptal, B_KurumYenile}));
    v->addWidget(scroll, 1);
    return page;
}

QWidget *TForm1::courseEditor(const QString &field) const
{
    // Null when no editor carries that name, for example for a field not in courseFields.
    return cxDBVerticalGrid1->findChild<QWidget *>(field);
}

void TForm1::requeryDefinitions()
{
    // A value typed but not yet saved is saved first, as leaving its row would; a
    // refused one stays in front of the user.
    if (!cxGrid1->commitEdit() || !m_definitions->endEdit())
        return;
    // On failure the dataset's last error is shown.
    if (!ProgramDefinitions::openDefinitions(*m_definitions))
        AppMessages::error(m_definitions->lastError(), QString(), this);
}

// Fills the options tab from the file. A port that is not a number is told once and
// shows 0; the controls after it are filled all the same, so a save cannot wipe them.
void TForm1::loadOptions()
{
    // The session's picture path is updated as soon as the file is read, before anything is saved.
    const OptionsSettings o = AyarDosyalari::readOptions(m_session.ayarKlasoru());
    cxTextEdit5->setText(o.resimYolu);
    m_session.RESIM_YOLU = o.resimYolu;
    cxCheckBox3->setChecked(OptionsSettings::evet(o.balonMesajGoster));
    cxCheckBox4->setChecked(OptionsSettings::evet(o.enOneGetirilsinMi));
    cxCheckBox5->setChecked(OptionsSettings::evet(o.ekrandaGosterilsinMi));
    cxCheckBox6->setChecked(OptionsSettings::evet(o.acilistaHatirlatmaGoster));
    cxCheckBox7->setChecked(OptionsSettings::evet(o.cepTelefonuGprsModemKullan));
    cxCheckBox8->setChecked(OptionsSettings::evet(o.webdenSmsSifremiKullan));
    cxCheckBoxOtomatikBakiyeHesaplama->setChecked(OptionsSettings::evet(o.otomatikBakiyeHesaplamaKullan));
    bool ok = false;
    // A duration that is not a whole number shows 3000.
    const int balloon = o.balonMesajGostermeSuresi.trimmed().toInt(&ok);
    cxSpinEdit3->setValue(ok ? balloon : 3000);
    QString portError;
    const std::optional<int> port = o.gprsModemPortNo(&portError);
    // The session port is changed only when the file's port reads; otherwise the session keeps its
    // value.
    if (port)
        m_session.GPRSMODEMPORTU = *port;
    cxSpinEdit4->setValue(port.value_or(0));
    // The company comes from the session, not from the file's value. A name not in the list leaves
    // the current selection.
    cxComboBox2->setCurrentText(m_session.SMS_FIRMASI);
    if (!portError.isEmpty())
        AppMessages::error(portError, QString(), this);

    // The couplings run from here on; the states as loaded decide what is enabled.
    cxSpinEdit3->setEnabled(cxCheckBox3->isChecked());
    cxLabelBalon->setEnabled(cxCheckBox3->isChecked());
    const bool web = cxCheckBox8->isChecked();
    // At load time the port is enabled only when the modem is checked and the web password is not.
    // webCoupling later enables it whenever the web password is off.
    cxSpinEdit4->setEnabled(!web && cxCheckBox7->isChecked());
    for (QWidget *w : {static_cast<QWidget *>(cxComboBox2), static_cast<QWidget *>(cxTextEdit3),
                       static_cast<QWidget *>(cxTextEdit4)})
        w->setEnabled(web);
    // These connections are made after all the values are set, so filling the controls does not
    // set off the couplings.
    connect(cxCheckBox3, &QCheckBox::toggled, this, &TForm1::balloonToggled);
    connect(cxCheckBox7, &QCheckBox::toggled, this, &TForm1::modemToggled);
    connect(cxCheckBox8, &QCheckBox::toggled, this, &TForm1::webCoupling);
    connect(cxCheckBoxOtomatikBakiyeHesaplama, &QCheckBox::toggled, this, &TForm1::webCoupling);
    connect(cxButton1, &QPushButton::clicked, this, &TForm1::saveOptions);
}

// Balloon message and incoming-call screen exclude each other.
void TForm1::balloonToggled(bool checked)
{
    // Checking the balloon clears the incoming-call box. Unchecking it leaves that box as it is,
    // and there is no handler on cxCheckBox5.
    if (checked)
        cxCheckBox5->setChecked(false);
    cxSpinEdit3->setEnabled(checked);
    cxLabelBalon->setEnabled(checked);
}

void TForm1::modemToggled(bool checked)
{
    if (!checked)
        return;
    // Clearing the web box emits toggled, so webCoupling also runs and disables the SMS account
    // fields.
    cxCheckBox8->setChecked(false);
    cxSpinEdit4->setEnabled(true);
}

// The GSM modem and the web gateway exclude each other; one of them is always chosen.
void TForm1::webCoupling()
{
    const bool web = cxCheckBox8->isChecked();
    // Example: checking the web box unchecks the modem box, and modemToggled(false) does nothing.
    // The port is disabled and the company and account fields are enabled.
    cxCheckBox7->setChecked(!web);
    cxSpinEdit4->setEnabled(!web);
    for (QWidget *w : {static_cast<QWidget *>(cxComboBox2), static_cast<QWidget *>(cxTextEdit3),
                       static_cast<QWidget *>(cxTextEdit4)})
        w->setEnabled(web);
}

void TForm1::saveOptions()
{
    // The file is read first, so settings this tab does not show are written back unchanged.
    OptionsSettings o = AyarDosyalari::readOptions(m_session.ayarKlasoru());
    o.balonMesajGoster = definitionsYesNo(cxCheckBox3);
    // cleanText drops any prefix or suffix, so only the number is stored.
    o.balonMesajGostermeSuresi = cxSpinEdit3->cleanText();
    o.enOneGetirilsinMi = definitionsYesNo(cxCheckBox4);
    o.ekrandaGosterilsinMi = definitionsYesNo(cxCheckBox5);
    o.acilistaHatirlatmaGoster = definitionsYesNo(cxCheckBox6);
    o.cepTelefonuGprsModemKullan = definitionsYesNo(cxCheckBox7);
    o.otomatikBakiyeHesaplamaKullan = definitionsYesNo(cxCheckBoxOtomatikBakiyeHesaplama);
    o.webdenSmsSifremiKullan = definitionsYesNo(cxCheckBox8);
    o.gprsModemPortu = cxSpinEdit4->cleanText();
    o.resimYolu = cxTextEdit5->text();
    o.smsFirmasi = cxComboBox2->currentText();
    QString error, portError;
    if (!ProgramDefinitions::saveOptions(m_session, o, &error, &portError)) {
        AppMessages::error(u"Seçenekler kaydedilemedi: "_s + error, QString(), this);
        return;
    }
    // A port problem is reported, but the save still counts as done and the signal is sent.
    if (!portError.isEmpty())
        AppMessages::error(portError, QString(), this);
    // The signal goes out before the confirmation box, so listeners update while the box is open.
    Q_EMIT optionsSaved();
    AppMessages::info(u"Başarıyla Kaydedildi."_s, QString(), this);
}

void TForm1::tabChanged(int index)
{
    // Index 1 is the options tab: the SMS user and masked password are read from sys_var each time
    // it is shown. Index 0 requeries the definitions. The course tab does nothing.
    if (index == 1) {
        cxTextEdit4->setText(ProgramDefinitions::maskedSmsPassword(m_dm));
        cxTextEdit3->setText(m_dm.sysVar(u"TANIM_sms_usercode"_s));
    } else if (index == 0) {
        requeryDefinitions();
    }
}

void TForm1::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // Spontaneous shows, such as restoring from minimised, keep the window where the user left it.
    if (!e->spontaneous()) {
        keepTitleInSight(this);
        centreOverParent(this);
    }
}

void TForm1::closeEvent(QCloseEvent *e)
{
    // An edit left open is not saved by closing, as on the other definition screens.
    m_definitions->cancel();
    // The shared datasets are cancelled too, since they outlive this window, which deletes itself
    // on close.
    m_dm.ZQuery_Kurum->cancel();
    m_dm.ZQuery_UniteSinavAdlari->cancel();
    QWidget::closeEvent(e);
}
