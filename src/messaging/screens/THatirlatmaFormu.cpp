/*
 * Builds the reminder and SMS dialog over the trainee dataset `ZQuery_Kursiyerler`. It holds a
 * grid of the list, radio groups that re-query it, and an SMS panel whose commands go through an
 * SmsSender working with a GsmModem and SmsHttp created here. The sender's signals drive the log,
 * counters, gateway answer box, progress bar and busy state. Its cancel check pumps events and
 * reads m_cancelled, which İptal and closing set. Settings and channels are loaded on the first
 * show, not in the constructor. Closing reopens today's due list and saves the grid layout.
 */
#include "messaging/screens/THatirlatmaFormu.h"

#include "data/DataModule.h"
#include "messaging/GsmModem.h"
#include "messaging/ReminderLists.h"
#include "messaging/SmsHttp.h"
#include "messaging/SmsSender.h"
#include "messaging/SmsText.h"
#include "report/ReportComponent.h"
#include "session/Oturum.h"
#include "ui/AppMessages.h"
#include "ui/DataGrid.h"
#include "ui/WindowPlacement.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTime>
#include <QTreeView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The grid's visible fields, in this order.
const QStringList &hatirlatmaColumns()
{
    static const QStringList c = {u"SmsGonderilsin"_s,    u"SMS_ID"_s,
                                  u"SMS_ILETIM"_s,        u"Hatirlatma_Tarihi"_s,
                                  u"Hatirlatma_Notu"_s,   u"KursiyerGrupProgrami"_s,
                                  u"OgrenciKayitNo"_s,    u"CuzdanTCKimlikNo"_s,
                                  u"CuzdanAdiSoyadi"_s,   u"CepTel1"_s,
                                  u"VeliAdiSoyadi"_s,     u"VeliCepTel1"_s,
                                  u"GrupKayitNo"_s,       u"KursiyerGrupDevresi"_s,
                                  u"KKayitDurumu"_s,      u"KursDurumu"_s,
                                  u"ToplamKursUcreti"_s,  u"Pesinat"_s,
                                  u"TaksitSayisi"_s,      u"OdenenKursUcreti"_s,
                                  u"KalanBakiye"_s,       u"calc_ToplamBakiye"_s,
                                  u"lkp_Grubu"_s,         u"Kurs_Baslama_Tarihi"_s,
                                  u"Kurs_Bitis_Tarihi"_s, u"KursDurumuKesinGecici"_s,
                                  u"KursDevamDurumu"_s,   u"OdemeTuru"_s,
                                  u"KurSayisi"_s,         u"Ekleyen_Kullanici"_s,
                                  u"OdemeTuruDetay"_s,    u"KayitTarihi"_s,
                                  u"CalismaDurumu"_s,     u"YasalTakipteMi"_s,
                                  u"OkuduguOkul"_s,       u"BiziNasilBuldu"_s,
                                  u"OkuduguOkulSinifi"_s, u"SMS_Cift"_s,
                                  u"SMS_HitapCumlesi"_s,  u"SaatlikMi"_s,
                                  u"calc2ToplamUcret"_s,  u"calc2ToplamOdenen"_s,
                                  u"calc2ToplamKalan"_s,  u"calc2AcilOdenmesiGereken"_s};
    return c;
}

// Fields hidden when the hideMoney option is set.
const QStringList &hatirlatmaMoneyColumns()
{
    static const QStringList c = {
        u"ToplamKursUcreti"_s,  u"Pesinat"_s,           u"OdenenKursUcreti"_s,
        u"KalanBakiye"_s,       u"calc_ToplamBakiye"_s, u"calc2ToplamUcret"_s,
        u"calc2ToplamOdenen"_s, u"calc2ToplamKalan"_s,  u"calc2AcilOdenmesiGereken"_s};
    return c;
}

} // namespace

THatirlatmaFormu::THatirlatmaFormu(TDataModule1 &dm, ReportComponent &report, Oturum &session,
                                   Options options, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_report(report), m_session(session), m_options(std::move(options)),
      m_http(std::make_unique<SmsHttp>()), m_modem(new GsmModem(this))
{
    setObjectName(u"THatirlatmaFormu"_s);
    setWindowTitle(u"SMS / Bilgi Hatırlatma Ekranı"_s);
    m_modem->setDevice(GsmModem::deviceFor(session.GPRSMODEMPORTU, m_options.modemDevice));
    m_sender = new SmsSender(dm, *m_http, *m_modem, this);
    // The check runs processEvents, so a click on İptal or a close request is handled between
    // messages and can set m_cancelled before the sender reads it.
    m_sender->setCancelCheck([this] {
        QCoreApplication::processEvents();
        return m_cancelled;
    });

    auto *tabs = new QTabWidget(this);
    auto *page = new QWidget;
    tabs->addTab(page, u"Hatırlatma ve SMS"_s);
    auto *v = new QVBoxLayout(page);

    m_grid = new DataGrid(page);
    m_grid->setObjectName(u"cxGrid2"_s);
    m_grid->setDataset(dm.ZQuery_Kursiyerler);
    m_grid->setVisibleFields(hatirlatmaColumns());
    m_grid->setColumnCaption(u"SmsGonderilsin"_s, u"SMS"_s);
    m_grid->setColumnCaption(u"KursiyerGrupProgrami"_s, u"Programı"_s);
    m_grid->setColumnCaption(u"OgrenciKayitNo"_s, u"Kayıt No"_s);
    m_grid->setEditable(true);
    m_grid->setCheckBoxColumn(u"SmsGonderilsin"_s, u"Evet"_s, u"Hayır"_s);
    m_grid->setColumnReadOnly(u"SMS_ILETIM"_s);
    m_grid->setColumnReadOnly(u"SMS_ID"_s);
    m_grid->setFooterSummary(u"CuzdanAdiSoyadi"_s, DataGrid::SummaryKind::Count);
    m_grid->setFooterFormat(u"CuzdanAdiSoyadi"_s, u"Gösterilen Toplam Kayıt: %1 Adet"_s);
    if (m_options.hideMoney)
        for (const QString &f : hatirlatmaMoneyColumns())
            m_grid->setColumnHidden(f, true);
    m_grid->loadLayout(layoutFileName().isEmpty() ? QString()
                                                  : QDir(session.ayarKlasoru()).filePath(layoutFileName()));
    // Hidden again after loading, so a saved layout cannot bring the money columns back.
    if (m_options.hideMoney)
        for (const QString &f : hatirlatmaMoneyColumns())
            m_grid->setColumnHidden(f, true);
    m_grid->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid->view(), &QWidget::customContextMenuRequested, this, &THatirlatmaFormu::showMenu);
    // The ellipsis of the delivery state asks the gateway for that row's report.
    m_grid->setCellButton(u"SMS_ILETIM"_s);
    connect(m_grid, &DataGrid::cellButtonClicked, this, [this](int, const QString &field) {
        if (field.compare(u"SMS_ILETIM"_s, Qt::CaseInsensitive) == 0)
            iletimDurumu();
    });
    // The reminder note gets a multi-line memo editor.
    m_grid->setCellEditor(u"Hatirlatma_Notu"_s, [](int) {
        return DataGrid::CellEditor{DataGrid::CellEditor::Kind::Memo, {}, false};
    });
    v->addWidget(m_grid, 1);

    auto *bottom = new QHBoxLayout;
    auto *kayitlar = new QGroupBox(u" Kayıtlar  "_s);
    auto *kl = new QVBoxLayout(kayitlar);
    m_bugun = new QRadioButton(u"Hatırlatması bugün olanlar"_s);
    m_tumKayitlar = new QRadioButton(u"Tümü"_s);
    m_bugun->setChecked(true);
    kl->addWidget(m_bugun);
    kl->addWidget(m_tumKayitlar);
    auto *kg = new QButtonGroup(this);
    kg->addButton(m_bugun);
    kg->addButton(m_tumKayitlar);
    connect(kg, &QButtonGroup::buttonClicked, this, &THatirlatmaFormu::listeyiYenile);

    auto *komutlar = new QVBoxLayout;
    auto *yazdirB = new QPushButton(u"&Yazdır"_s);
    auto *kapatB = new QPushButton(u"&Kapat"_s);
    auto *panelB = new QPushButton(u"&Panel"_s);
    yazdirB->setObjectName(u"yazdir"_s);
    kapatB->setObjectName(u"kapat"_s);
    panelB->setObjectName(u"panel"_s);
    connect(yazdirB, &QPushButton::clicked, this, &THatirlatmaFormu::yazdir);
    connect(kapatB, &QPushButton::clicked, this, &QDialog::accept);
    connect(panelB, &QPushButton::clicked, this, [this] { m_smsBox->setVisible(!m_smsBox->isVisible()); });
    for (QPushButton *b : {yazdirB, kapatB, panelB})
        komutlar->addWidget(b);
    komutlar->addStretch();

    auto *left = new QVBoxLayout;
    left->addWidget(kayitlar);
    left->addLayout(komutlar);
    // Kapat is left out of this list, so the dialog can still be closed during a send. done()
    // turns that close into a cancel.
    m_busyOff = {m_grid, kayitlar, yazdirB, panelB};
    bottom->addLayout(left);
    m_smsBox = buildSmsBox();
    bottom->addWidget(m_smsBox, 1);
    v->addLayout(bottom);

    auto *progressRow = new QHBoxLayout;
    m_progress = new QProgressBar;
    m_progress->setObjectName(u"ilerleme"_s);
    m_iptal = new QPushButton(u"İptal"_s);
    m_iptal->setObjectName(u"iptal"_s);
    connect(m_iptal, &QPushButton::clicked, this, &THatirlatmaFormu::iptal);
    progressRow->addWidget(m_progress, 1);
    progressRow->addWidget(m_iptal);
    m_progress->hide();
    m_iptal->hide();
    v->addLayout(progressRow);

    auto *outer = new QVBoxLayout(this);
    outer->addWidget(tabs);

    // New lines go above the existing log, with a newline between only when the log already has
    // text.
    connect(m_sender, &SmsSender::logAtTop, this, [this](const QString &lines) {
        m_log->setPlainText(lines + (m_log->toPlainText().isEmpty() ? QString() : u"\n"_s) +
                            m_log->toPlainText());
    });
    connect(m_sender, &SmsSender::logAtEnd, this,
            [this](const QString &line) { m_log->appendPlainText(line); });
    connect(m_sender, &SmsSender::countersChanged, this, &THatirlatmaFormu::updateCounters);
    connect(m_sender, &SmsSender::gatewayAnswer, this, [this](const QString &answer) {
        m_cevap->setPlainText(answer);
        m_cevap->show();
    });
    connect(m_sender, &SmsSender::busyChanged, this, &THatirlatmaFormu::setBusy);
    // Progress is drawn only while the bar is shown: for a modem walk, or for the bulk send. qMax
    // keeps the maximum at least 1, so a zero total does not turn the bar into a busy indicator.
    connect(m_sender, &SmsSender::progress, this, [this](int done, int total) {
        if (!m_progress->isVisible())
            return;
        m_progress->setMaximum(qMax(1, total));
        m_progress->setValue(done);
    });

    // Enter moves on to the next control, in every control but the grid.
    const auto children = findChildren<QWidget *>();
    // The filter goes only on widgets that exist now and lie outside the grid, so editing in the
    // grid keeps its own Enter handling.
    for (QWidget *w : children)
        if (!m_grid->isAncestorOf(w) && w != m_grid)
            w->installEventFilter(this);
    resize(1180, 680);
}

THatirlatmaFormu::~THatirlatmaFormu() = default;

QString THatirlatmaFormu::layoutFileName()
{
    return u"MusteriHatirlatmaGr.ini"_s;
}

QString THatirlatmaFormu::bulkQuestion()
{
    return u"Görünen Tüm kayıtlara mesaj gönderilsin mi?"_s;
}

QWidget *THatirlatmaFormu::buildSmsBox()
{
    auto *box = new QGroupBox(u"SMS"_s);
    box->setObjectName(u"smsKutusu"_s);
    auto *g = new QGridLayout(box);

    auto *gonderim = new QGroupBox(u" SMS Gönderim "_s);
    auto *gl = new QVBoxLayout(gonderim);
    m_isaretliler = new QRadioButton(u"İşaretliler"_s);
    m_tumGonderim = new QRadioButton(u"Tümü"_s);
    m_isaretliler->setChecked(true);
    m_tek = new QCheckBox(u"Tek"_s);
    m_tek->setEnabled(false);
    m_tek->setChecked(true);
    gl->addWidget(m_isaretliler);
    gl->addWidget(m_tumGonderim);
    gl->addWidget(m_tek);
    auto *bg = new QButtonGroup(this);
    bg->addButton(m_isaretliler);
    bg->addButton(m_tumGonderim);
    connect(bg, &QButtonGroup::buttonClicked, this, &THatirlatmaFormu::gonderimListesi);
    g->addWidget(gonderim, 0, 0, 3, 1);

    m_message = new QPlainTextEdit;
    m_message->setObjectName(u"mesaj"_s);
    m_message->setMaximumHeight(80);
    connect(m_message, &QPlainTextEdit::textChanged, this, &THatirlatmaFormu::updateLength);
    g->addWidget(m_message, 0, 1, 1, 3);

    m_kalan = new QLabel(u"160"_s);
    m_kalan->setObjectName(u"kalan"_s);
    auto *karakter = new QPushButton(u"Karakter"_s);
    karakter->setFlat(true);
    connect(karakter, &QPushButton::clicked, this,
            [this] { AppMessages::info(QString::number(m_session.GPRSMODEMPORTU), QString(), this); });
    m_parca = new QLabel;
    m_parca->setObjectName(u"parca"_s);
    auto *say = new QHBoxLayout;
    say->addWidget(m_kalan);
    say->addWidget(karakter);
    say->addWidget(m_parca);
    say->addStretch();
    g->addLayout(say, 1, 1, 1, 3);

    auto *kredi = new QPushButton(u"&Kredi Sorgula"_s);
    kredi->setObjectName(u"krediSorgula"_s);
    connect(kredi, &QPushButton::clicked, this, &THatirlatmaFormu::krediSorgula);
    m_kredi = new QLabel(u"0 TL"_s);
    m_kredi->setObjectName(u"kredi"_s);
    auto *gonder = new QPushButton(u"&T.SMS Gönder"_s);
    gonder->setObjectName(u"smsGonder"_s);
    connect(gonder, &QPushButton::clicked, this, &THatirlatmaFormu::smsGonder);
    m_sendControls = {gonder, kredi, gonderim, m_message};
    auto *kv = new QVBoxLayout;
    kv->addWidget(kredi);
    kv->addWidget(m_kredi);
    kv->addWidget(gonder);
    g->addLayout(kv, 2, 1);

    m_toplam = new QLabel;
    m_toplam->setObjectName(u"toplam"_s);
    m_son = new QLabel;
    m_son->setObjectName(u"son"_s);
    auto *sayaclar = new QVBoxLayout;
    sayaclar->addWidget(m_toplam);
    sayaclar->addWidget(m_son);
    g->addLayout(sayaclar, 2, 2);

    m_cevap = new QPlainTextEdit;
    m_cevap->setObjectName(u"cevap"_s);
    m_cevap->setReadOnly(true);
    m_cevap->setMaximumHeight(50);
    m_cevap->hide();
    g->addWidget(m_cevap, 2, 3);

    auto *logKutu = new QVBoxLayout;
    auto *logBaslik = new QHBoxLayout;
    auto *loglar = new QPushButton(u"SMS Logları"_s);
    loglar->setFlat(true);
    connect(loglar, &QPushButton::clicked, this,
            [this] { m_log->setPlainText(QLocale().toString(QTime::currentTime(), QLocale::LongFormat)); });
    auto *temizle = new QPushButton(u"Temizle"_s);
    connect(temizle, &QPushButton::clicked, this, [this] { m_log->clear(); });
    logBaslik->addWidget(loglar);
    logBaslik->addStretch();
    logBaslik->addWidget(temizle);
    m_log = new QPlainTextEdit;
    m_log->setObjectName(u"smsLog"_s);
    m_log->setReadOnly(true);
    logKutu->addLayout(logBaslik);
    logKutu->addWidget(m_log);
    g->addLayout(logKutu, 0, 4, 3, 1);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(4, 1);
    return box;
}

// The first show loads the settings and channels. A send started before that would run with empty
// definitions and no active channel.
void THatirlatmaFormu::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    centreOverParent(this);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The database account's password is passed so the stored SMS password can be revealed later.
    const SmsSettings::Definitions defs = SmsSettings::load(m_dm, m_session.VtSifre);
    m_sender->setDefinitions(defs);
    m_sender->setChannels(SmsChannels::fromOptions(m_session.CEPTELEFONUGPRSMODEMKULLAN,
                                                   m_session.WEBDENSMSSIFREMIKULLAN, m_session.SMS_FIRMASI));
    // The total counter starts from the stored sys_var text as read.
    m_sender->setTotalText(defs.count);
    m_message->setPlainText(defs.message);
    updateCounters();
    QApplication::restoreOverrideCursor();
    // A password the key no longer opens is said once, when the screen opens.
    if (m_sender->channels().web && !defs.password.isEmpty() && !defs.password.reveal())
        AppMessages::warning(SmsSettings::undecryptableText(), QString(), this);
}

// While a send runs, any close (Kapat, Escape or the window button) only sets the cancel flag and
// keeps the dialog open. The user must close again after the send ends.
void THatirlatmaFormu::done(int r)
{
    if (m_sender->busy()) {
        m_cancelled = true;
        return;
    }
    // Today's due list is reopened on close, whichever radio button is chosen.
    ReminderLists::openDueOn(m_dm, QDate::currentDate());
    m_grid->saveLayout(QDir(m_session.ayarKlasoru()).filePath(layoutFileName()));
    QDialog::done(r);
}

// Plain Enter or Return moves focus instead of reaching the control. In the message editor a
// newline therefore needs a modifier such as Shift. A key with modifiers passes through.
bool THatirlatmaFormu::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(event);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && k->modifiers() == Qt::NoModifier) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Only the two send actions are disabled while busy. Marking or unmarking all rows stays
// available.
void THatirlatmaFormu::showMenu(const QPoint &pos)
{
    QMenu menu(this);
    QAction *isaretle = menu.addAction(u"Tümünü SMS Gönderils&in Yap"_s);
    QAction *kaldir = menu.addAction(u"Tümünü SMS Gönderilmesi&n Yap"_s);
    QAction *tumune = menu.addAction(u"&Tümüne SMS Gönder"_s);
    QAction *secili = menu.addAction(u"Seçili &Olana SMS Gönder"_s);
    for (QAction *a : {tumune, secili})
        a->setEnabled(!m_sender->busy());
    QAction *chosen = menu.exec(m_grid->view()->viewport()->mapToGlobal(pos));
    if (chosen == isaretle)
        tumunuIsaretle(true);
    else if (chosen == kaldir)
        tumunuIsaretle(false);
    else if (chosen == tumune)
        tumuneSmsGonder();
    else if (chosen == secili)
        smsGonder();
}

bool THatirlatmaFormu::recipientsMarked() const
{
    return m_isaretliler->isChecked();
}

void THatirlatmaFormu::listeyiYenile()
{
    if (m_bugun->isChecked())
        ReminderLists::openDueOn(m_dm, QDate::currentDate());
    else
        ReminderLists::openAll(m_dm);
}

// Re-queries the dataset for the chosen send rule, and keeps the disabled "Tek" box in step with
// "İşaretliler".
void THatirlatmaFormu::gonderimListesi()
{
    if (m_isaretliler->isChecked())
        ReminderLists::openMarked(m_dm);
    else
        ReminderLists::openAll(m_dm);
    m_tek->setChecked(m_isaretliler->isChecked());
}

void THatirlatmaFormu::updateCounters()
{
    m_toplam->setText(u"Top. Gönd. SMS : "_s + m_sender->totalText());
    m_son->setText(u"Son Gönd. SMS : "_s + QString::number(m_sender->lastCount()));
}

// The remaining count is MaxLength minus the UTF-16 length and can go negative. For example, 170
// characters show -10, while the segment label shows 2 SMS for GSM text.
void THatirlatmaFormu::updateLength()
{
    const QString text = m_message->toPlainText();
    m_kalan->setText(QString::number(SmsText::MaxLength - text.size()));
    m_parca->setText(u"(%1 karakter, %2 SMS)"_s.arg(text.size()).arg(SmsText::segmentCount(text)));
}

// Each busy call pushes an override cursor and each idle call pops one, so calls must come in
// pairs to restore the normal cursor.
void THatirlatmaFormu::setBusy(bool busy)
{
    // Only "İptal" stays live: a click elsewhere could re-query the list under the walk.
    for (QWidget *w : std::as_const(m_sendControls))
        w->setEnabled(!busy);
    for (QWidget *w : std::as_const(m_busyOff))
        w->setEnabled(!busy);
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

// A second command is ignored while one runs. The flag is reset so an old İptal does not stop this
// send.
void THatirlatmaFormu::smsGonder()
{
    if (m_sender->busy())
        return;
    m_cancelled = false;
    QString text = m_message->toPlainText();
    const bool walk = m_sender->channels().modem;
    // The bar and İptal are shown only when the modem walk is active. The sender's progress signal
    // sets the bar's range.
    if (walk) {
        m_progress->setValue(0);
        m_progress->show();
        m_iptal->show();
    }
    m_sender->sendCommand(*m_dm.ZQuery_Kursiyerler,
                          recipientsMarked() ? SmsSender::Recipients::Marked : SmsSender::Recipients::All,
                          text);
    // The sender may return the text transliterated. It is written back only when it changed, so
    // updateLength runs only then.
    if (text != m_message->toPlainText())
        m_message->setPlainText(text);
    m_progress->hide();
    m_iptal->hide();
}

void THatirlatmaFormu::tumuneSmsGonder()
{
    if (m_sender->busy())
        return;
    Dataset &list = *m_dm.ZQuery_Kursiyerler;
    const QString text = m_message->toPlainText();
    const SmsSender::Recipients rule =
        recipientsMarked() ? SmsSender::Recipients::Marked : SmsSender::Recipients::All;
    // Who gets it: the marked rows; a channel that covers the list sends to the rule's rows.
    int recipients = 0;
    for (int r = 0; r < list.recordCount(); ++r)
        recipients += list.value(r, u"SmsGonderilsin"_s).toString() == u"Evet"_s &&
                              !list.value(r, u"CepTel1"_s).toString().trimmed().isEmpty()
                          ? 1
                          : 0;
    if (m_sender->channels().coversList() && recipients > 0)
        recipients = m_sender->qualifyingCount(list, rule);
    const int segments = SmsText::segmentCount(text);
    const QString question =
        bulkQuestion() +
        u"\n\nAlıcı: %1\nKarakter: %2\nMesaj başına SMS: %3\nToplam SMS: %4"_s.arg(recipients)
            .arg(text.size())
            .arg(segments)
            .arg(recipients * segments);
    if (!AppMessages::ask(question, MessageSink::Icon::Question, QString(), this))
        return;
    m_cancelled = false;
    // The range is set up front from the whole record count. Progress signals can still change it.
    m_progress->setMaximum(qMax(1, list.recordCount()));
    m_progress->setValue(0);
    m_progress->show();
    m_iptal->show();
    QString message = text;
    const int sent = m_sender->sendToMarked(list, rule, message);
    if (message != text)
        m_message->setPlainText(message);
    m_progress->hide();
    m_iptal->hide();
    AppMessages::info(SmsSender::countText(sent), QString(), this);
}

void THatirlatmaFormu::tumunuIsaretle(bool evet)
{
    QString error;
    // An error is shown only when markAll fails and reports a text. A silent failure shows
    // nothing.
    if (!ReminderLists::markAll(*m_dm.ZQuery_Kursiyerler, evet ? u"Evet"_s : u"Hayır"_s, &error) &&
        !error.isEmpty())
        AppMessages::error(error, QString(), this);
}

void THatirlatmaFormu::krediSorgula()
{
    if (m_sender->busy())
        return;
    // The credit query is synchronous. The screen is marked busy around it, so the cursor waits
    // and the send controls are disabled meanwhile.
    setBusy(true);
    const QString credit = m_sender->queryCredit();
    setBusy(false);
    m_kredi->setText(credit);
}

void THatirlatmaFormu::iletimDurumu()
{
    // A delivery-state request is ignored while a send is running.
    if (!m_sender->busy())
        m_sender->askDeliveryState(*m_dm.ZQuery_Kursiyerler);
}

void THatirlatmaFormu::iptal()
{
    m_cancelled = true;
}

void THatirlatmaFormu::yazdir()
{
    Dataset *k = m_dm.ZQuery_Kursiyerler;
    // Each dataset is registered with a callback returning its current row, read when the report
    // asks. The report is only prepared here. Preview happens only when the options supply a
    // preview function.
    m_report.registerDataset(u"frxDBDatasetZQuery_Kursiyerler"_s, k, [k] { return k->currentRow(); });
    m_report.registerDataset(u"frxDBDatasetZQuery_Kurum"_s, m_dm.ZQuery_Kurum,
                             [this] { return m_dm.ZQuery_Kurum->currentRow(); });
    m_report.loadFromFile(u"HatirlatmaListesi.fr3"_s);
    m_report.prepare();
    if (m_options.preview)
        m_options.preview(m_report);
}
