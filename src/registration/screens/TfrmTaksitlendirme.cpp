/*
 * A dialog that collects the parameters of one trainee's instalment plan and stores the plan.
 * These are the first instalment date, monthly or day-spaced instalments, the total fee, the
 * instalment count and type, and an optional down payment with its type and date. Every input edit
 * runs guncelle, which shows, hides and enables fields and the Tamam button to match what has been
 * entered. Tamam runs planYap, which parses and validates the entries, may ask whether the down
 * payment goes to the cash book, stores the plan through TaksitPlani and refreshes the open
 * payment dataset. Escape and window close requests are refused until one of the two buttons has
 * set m_kapanabilir.
 */
#include "registration/screens/TfrmTaksitlendirme.h"

#include "data/DataModule.h"
#include "data/Money.h"
#include "registration/TaksitPlani.h"
#include "ui/AppMessages.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The "empty" date: every date box uses it as its minimum, shows it as blank through the special
// value text, and tarihi turns it back into a null QDate.
const QDate BosTarih(1900, 1, 1);

// Balances are not computed while a plan is made, and are computed from then on, even
// where the option was off: the trainee's figures show the plan just made.
class BakiyeHesabiPlanBoyunca
{
public:
    // Setting the option here and resetting it in the destructor covers every return from planYap,
    // including the early error returns.
    explicit BakiyeHesabiPlanBoyunca(SessionValues &s) : m_s(s)
    {
        m_s.OTOMATIKBAKIYEHESAPLAMAKULLAN = u"Hayır"_s;
    }
    // Writes "Evet" whatever the option held before the guard was built.
    ~BakiyeHesabiPlanBoyunca() { m_s.OTOMATIKBAKIYEHESAPLAMAKULLAN = u"Evet"_s; }
    BakiyeHesabiPlanBoyunca(const BakiyeHesabiPlanBoyunca &) = delete;
    BakiyeHesabiPlanBoyunca &operator=(const BakiyeHesabiPlanBoyunca &) = delete;

private:
    SessionValues &m_s;
};

// Typing into a date box: an empty box starts from today when the user types a digit
// into it or opens its calendar (the blank shown for the empty date has no day, month
// and year to type over, and its calendar would open in 1900); and a dot typed after a
// full day or month is dropped, as the box has already moved on to the next part.
class TarihYazimi : public QObject
{
public:
    using QObject::QObject;
    // Returning false lets the event reach the date box; returning true drops it.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *d = qobject_cast<QDateEdit *>(watched);
        if (!d)
            return false;
        // Only key presses carry text; for every other event typed stays empty and only the mouse
        // check below can apply.
        const QString typed =
            event->type() == QEvent::KeyPress ? static_cast<QKeyEvent *>(event)->text() : QString();
        // Returns false even after moving to today, so the typed digit is still handled, now with
        // the day section selected.
        if (d->date() == BosTarih) {
            if ((!typed.isEmpty() && typed.front().isDigit()) || event->type() == QEvent::MouseButtonPress) {
                d->setDate(QDate::currentDate());
                d->setSelectedSection(QDateTimeEdit::DaySection);
            }
            return false;
        }
        // A separator is dropped only when part of the text is selected and the cursor is past the
        // day section.
        if (typed == u"."_s || typed == u"/"_s) {
            const auto *edit = d->findChild<QLineEdit *>();
            return edit && edit->hasSelectedText() && d->currentSection() != QDateTimeEdit::DaySection;
        }
        return false;
    }
};

// A date box that can stay empty: its lowest date shows as blank.
QDateEdit *tarihKutusu(QWidget *parent, QDate baslangic)
{
    auto *d = new QDateEdit(parent);
    d->setCalendarPopup(true);
    d->setDisplayFormat(u"dd.MM.yyyy"_s);
    d->setMinimumDate(BosTarih);
    d->setSpecialValueText(u" "_s);
    // An invalid start date, such as the {} given for the first instalment, leaves the box empty.
    d->setDate(baslangic.isValid() ? baslangic : BosTarih);
    // The filter is a child of the box, so it is destroyed along with it.
    d->installEventFilter(new TarihYazimi(d));
    return d;
}

QDate tarihi(const QDateEdit *d)
{
    return d->date() == BosTarih ? QDate() : d->date();
}

} // namespace

// CustomizeWindowHint with only WindowTitleHint gives a title bar without a close button.
TfrmTaksitlendirme::TfrmTaksitlendirme(TDataModule1 &dm, int kursiyerId, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_dm(dm),
      m_kursiyerId(kursiyerId)
{
    setWindowTitle(u"Taksitlendirme Parametreleri"_s);
    setObjectName(u"TfrmTaksitlendirme"_s);
    auto *form = new QFormLayout;
    m_ilkTarih = tarihKutusu(this, {});
    m_ilkTarih->setObjectName(u"ilkTaksitTarihi"_s);
    form->addRow(u"İlk Taksit Tarihi"_s, m_ilkTarih);
    m_aylik = new QCheckBox(u"Aylık Taksitlendirme Yap"_s, this);
    m_aylik->setChecked(true);
    form->addRow(QString(), m_aylik);
    m_sureEtiketi = new QLabel(u"Taksit Süresi (Gün)"_s, this);
    m_sure = new QLineEdit(this);
    m_sure->setObjectName(u"taksitSuresi"_s);
    form->addRow(m_sureEtiketi, m_sure);
    m_toplam = new QLineEdit(this);
    m_toplam->setObjectName(u"toplamKursUcreti"_s);
    m_toplam->setAlignment(Qt::AlignRight);
    form->addRow(u"Toplam Kurs Ücreti"_s, m_toplam);
    m_sayi = new QLineEdit(this);
    m_sayi->setObjectName(u"taksitSayisi"_s);
    form->addRow(u"Taksit Sayısı"_s, m_sayi);
    m_taksitTuru = new QComboBox(this);
    m_taksitTuru->addItems(TaksitPlani::odemeTurleri());
    form->addRow(u"Taksit Ödeme Türü"_s, m_taksitTuru);
    m_pesinat = new QLineEdit(this);
    m_pesinat->setObjectName(u"pesinatMiktari"_s);
    m_pesinat->setAlignment(Qt::AlignRight);
    form->addRow(u"Peşinat Miktarı"_s, m_pesinat);
    m_pesinatTuruEtiketi = new QLabel(u"Peşinat Ödeme Türü"_s, this);
    m_pesinatTuru = new QComboBox(this);
    m_pesinatTuru->addItems(TaksitPlani::odemeTurleri());
    form->addRow(m_pesinatTuruEtiketi, m_pesinatTuru);
    m_pesinatTarihiEtiketi = new QLabel(u"Peşinat Ödeme Tarihi"_s, this);
    m_pesinatTarihi = tarihKutusu(this, QDate::currentDate());
    form->addRow(m_pesinatTarihiEtiketi, m_pesinatTarihi);

    m_tamam = new QPushButton(u"&Tamam"_s, this);
    m_tamam->setDefault(true);
    m_kapat = new QPushButton(u"&Kapat"_s, this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_tamam);
    buttons->addWidget(m_kapat);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addLayout(buttons);

    // The instalment type starts from the trainee's stored payment type, or "Nakit" when none is
    // found.
    const QString tur = TaksitPlani::odemeTuru(m_dm.database(), m_kursiyerId);
    m_taksitTuru->setCurrentText(tur.isEmpty() ? u"Nakit"_s : tur);

    // Only inputs that guncelle reads are connected; the two type combos do not change any shown
    // or enabled state.
    connect(m_aylik, &QCheckBox::toggled, this, &TfrmTaksitlendirme::guncelle);
    for (QLineEdit *e : {m_sure, m_toplam, m_sayi, m_pesinat})
        connect(e, &QLineEdit::textChanged, this, &TfrmTaksitlendirme::guncelle);
    connect(m_ilkTarih, &QDateEdit::dateChanged, this, &TfrmTaksitlendirme::guncelle);
    connect(m_pesinatTarihi, &QDateEdit::dateChanged, this, &TfrmTaksitlendirme::guncelle);
    connect(m_tamam, &QPushButton::clicked, this, &TfrmTaksitlendirme::planYap);
    // m_kapanabilir is set first so that closeEvent no longer ignores close requests.
    connect(m_kapat, &QPushButton::clicked, this, [this] {
        m_kapanabilir = true;
        reject();
    });
    // Runs once up front, so the day field starts hidden (monthly is checked) and Tamam starts
    // disabled, before any signal has fired.
    guncelle();
}

// Example: with monthly unchecked, the day field appears; clearing the total disables Tamam;
// typing any down payment enables its type and date fields.
void TfrmTaksitlendirme::guncelle()
{
    const bool ayrik = !m_aylik->isChecked();
    m_sureEtiketi->setVisible(ayrik);
    m_sure->setVisible(ayrik);
    const bool pesinatVar = !m_pesinat->text().trimmed().isEmpty();
    for (QWidget *w : std::initializer_list<QWidget *>{m_pesinatTuruEtiketi, m_pesinatTuru,
                                                       m_pesinatTarihiEtiketi, m_pesinatTarihi})
        w->setEnabled(pesinatVar);
    m_tamam->setEnabled(tarihi(m_ilkTarih).isValid() && !m_toplam->text().trimmed().isEmpty() &&
                        !m_sayi->text().trimmed().isEmpty());
}

void TfrmTaksitlendirme::planYap()
{
    const BakiyeHesabiPlanBoyunca bakiye(m_dm.session());
    // Setting the text fires textChanged, so guncelle also enables the down payment fields.
    if (m_pesinat->text().trimmed().isEmpty())
        m_pesinat->setText(u"0"_s);
    QString hata;
    const auto sayi = TaksitPlani::tamSayi(m_sayi->text(), &hata);
    // Starting at 0 lets monthly plans pass the check below; the day count is parsed only after
    // the count has parsed, so hata keeps the first failing field's message.
    std::optional<int> sure = 0;
    if (sayi && !m_aylik->isChecked())
        sure = TaksitPlani::tamSayi(m_sure->text(), &hata);
    const auto toplam = Money::parse(m_toplam->text().trimmed());
    const auto pesinat = Money::parse(m_pesinat->text().trimmed());
    // The amount message is written only when both integers parsed, so it never replaces their
    // message. Example: a total of "abc" gives "'abc' geçerli bir tutar değil!".
    if (sayi && sure && (!toplam || !pesinat))
        hata = u"'%1' geçerli bir tutar değil!"_s.arg(!toplam ? m_toplam->text() : m_pesinat->text());
    // Any parse failure ends here, before the plan is built or anything is stored.
    if (!sayi || !sure || !toplam || !pesinat) {
        AppMessages::error(hata, QString(), this);
        return;
    }
    TaksitPlaniGirdisi g;
    g.ilkTaksitTarihi = tarihi(m_ilkTarih);
    g.aylik = m_aylik->isChecked();
    g.sureGun = *sure;
    g.toplamKursUcreti = *toplam;
    g.taksitSayisi = *sayi;
    g.taksitTuru = m_taksitTuru->currentText();
    g.pesinat = *pesinat;
    g.pesinatTuru = m_pesinatTuru->currentText();
    g.pesinatTarihi = tarihi(m_pesinatTarihi);
    // An empty string from dogrula means the plan passed validation.
    hata = TaksitPlani::dogrula(g);
    if (!hata.isEmpty()) {
        AppMessages::warning(hata, QString(), this);
        return;
    }
    // asked first: the down payment, its cash row and the instalments are then
    // stored together, so "Tamam" pressed again after a failure stores nothing twice
    const bool pesinatKasaya =
        g.pesinat > Money() &&
        AppMessages::ask(TaksitPlani::pesinatSorusu(g.pesinat), MessageSink::Icon::Warning, QString(), this);
    const std::optional<int> kasaId = TaksitPlani::planiKaydet(m_dm.database(), m_kursiyerId, g,
                                                               pesinatKasaya, m_dm.session().GirisAdi, &hata);
    // A failed save returns no value and leaves its reason in hata; the dialog stays open.
    if (!kasaId) {
        AppMessages::error(hata, QString(), this);
        return;
    }
    // The payment dataset is re-read only if it is open, so its grid shows the rows just stored.
    if (m_dm.ZQuery_Odeme->isOpen())
        m_dm.ZQuery_Odeme->refresh();
    // Only a value above zero is reported as the down payment's new cash row id.
    if (*kasaId > 0)
        AppMessages::info(u"Peşinat Kasaya eklendi Kasa ID: "_s + QString::number(*kasaId),
                          u"Kasa Tahsilat Girişi"_s, this);
    m_kapanabilir = true;
    accept();
}

void TfrmTaksitlendirme::keyPressEvent(QKeyEvent *event)
{
    // Escape would close it like a title-bar button; only the two buttons may.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// m_kapanabilir is set only by Kapat and after a stored plan; until then every close request is
// ignored.
void TfrmTaksitlendirme::closeEvent(QCloseEvent *event)
{
    // Alt+F4 is swallowed
    if (!m_kapanabilir)
        event->ignore();
    else
        QDialog::closeEvent(event);
}
