/*
 * A settings dialog for the database connection and auto-login. load fills the fields from
 * AyarDosyalari, and okClicked writes them back and accepts. Bağlan and Düzelt open a separate
 * QSqlDatabase connection whose name is made unique per dialog with a UUID, so they use a
 * connection of their own. The destructor closes and removes it. Düzelt runs DatabaseRepair over
 * that connection with a progress bar and puts the repair summary into Edit5.
 */
#include "session/screens/TVeriBaglantiFormu.h"

#include "session/AyarDosyalari.h"
#include "session/DatabaseRepair.h"
#include "ui/AppMessages.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QTabWidget>
#include <QUuid>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TVeriBaglantiFormu::TVeriBaglantiFormu(const QString &ayarKlasoru, bool allowFixDb, QWidget *parent)
    : QDialog(parent), m_ayarKlasoru(ayarKlasoru), m_allowFixDb(allowFixDb),
      m_connectionName(u"TVeriBaglantiFormu-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    setObjectName(u"TVeriBaglantiFormu"_s);
    setWindowTitle(u"Bağlantı Ayarları"_s);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto *tabs = new QTabWidget(this);

    auto *baglanti = new QWidget;
    auto *form = new QFormLayout(baglanti);
    Edit2 = new QLineEdit;
    Edit1 = new QLineEdit;
    Edit3 = new QLineEdit;
    Edit4 = new QLineEdit;
    Edit4->setEchoMode(QLineEdit::Password);
    typeedit = new QComboBox;
    typeedit->addItems(protocols());
    Edit5 = new QLineEdit;
    UseProviderCheck = new QCheckBox(u"Webdeki veri ambarını kullan"_s);
    // Tristate: load sets Checked or PartiallyChecked, and okClicked saves "Y" only for Checked.
    UseProviderCheck->setTristate(true);
    form->addRow(u"Host :"_s, Edit2);
    form->addRow(u"Database :"_s, Edit1);
    form->addRow(u"Kullanıcı Adı :"_s, Edit3);
    form->addRow(u"Şifre :"_s, Edit4);
    form->addRow(u"Veri Ambarı :"_s, typeedit);
    form->addRow(u"Web Veri Ambarı :"_s, Edit5);
    form->addRow(QString(), UseProviderCheck);
    auto *net = new QGroupBox(u" Network Konfigrasyonu "_s);
    auto *netLay = new QVBoxLayout(net);
    cxRadioGroup1 = new QButtonGroup(this);
    const QStringList kinds{u"Server"_s, u"Network Kullanıcısı"_s, u"İnternet(WAN) Kullanıcısı"_s};
    // Each button's id is its index (0 to 2), and the checked id is what gets saved as
    // vtNetworkType.
    for (int i = 0; i < kinds.size(); ++i) {
        auto *r = new QRadioButton(kinds[i]);
        cxRadioGroup1->addButton(r, i);
        netLay->addWidget(r);
    }
    form->addRow(net);
    cxButton1 = new QPushButton(u"&Bağlan"_s);
    form->addRow(QString(), cxButton1);
    tabs->addTab(baglanti, u"Bağlantı"_s);

    auto *oto = new QWidget;
    auto *otoForm = new QFormLayout(oto);
    autologincheck = new QCheckBox(u"Kullanıcı Adı ve Parolayı &Hatırla"_s);
    autologinuseredit = new QLineEdit;
    autologinpasswordedit = new QLineEdit;
    autologinpasswordedit->setEchoMode(QLineEdit::Password);
    otoForm->addRow(autologincheck);
    otoForm->addRow(u"Kullanıcı Adı :"_s, autologinuseredit);
    otoForm->addRow(u"Şifre :"_s, autologinpasswordedit);
    tabs->addTab(oto, u"Otomatik Oturum Açma"_s);

    fixButton = new QPushButton(u"&Düzelt"_s);
    cxButton3 = new QPushButton(u"&Tamam"_s);
    pg = new QProgressBar;
    pg->hide();
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(fixButton);
    bottom->addWidget(pg, 1);
    bottom->addStretch();
    bottom->addWidget(cxButton3);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(tabs);
    lay->addLayout(bottom);

    connect(cxButton1, &QPushButton::clicked, this, &TVeriBaglantiFormu::connectClicked);
    connect(cxButton3, &QPushButton::clicked, this, &TVeriBaglantiFormu::okClicked);
    connect(fixButton, &QPushButton::clicked, this, &TVeriBaglantiFormu::fixClicked);
    // The fix button's visibility follows the host as it is typed.
    connect(Edit2, &QLineEdit::textChanged, this, &TVeriBaglantiFormu::updateFixButton);
    load();
}

TVeriBaglantiFormu::~TVeriBaglantiFormu()
{
    // The connection exists only after Bağlan or Düzelt has been used, so it is checked for before
    // it is closed and removed.
    if (QSqlDatabase::contains(m_connectionName)) {
        QSqlDatabase::database(m_connectionName, false).close();
        QSqlDatabase::removeDatabase(m_connectionName);
    }
}

QStringList TVeriBaglantiFormu::protocols()
{
    // These texts are saved as dbType. driverFor picks the Qt driver from the start of the text.
    return {u"mysql-3.23"_s, u"mysql-4.0"_s,    u"mysql-4.1"_s,    u"mysql-5"_s,    u"mysqld-5"_s,
            u"postgresql-7.4"_s, u"mssql"_s,    u"sybase"_s,       u"interbase-6"_s, u"firebird-1.5"_s,
            u"sqlite-3"_s,   u"oracle-9i"_s,    u"mysql5"_s,       u"MySQL"_s};
}

QString TVeriBaglantiFormu::driverFor(const QString &protocol)
{
    // A case-insensitive prefix match: "MySQL", "mysql5" and "mysqld-5" all give QMYSQL. Types
    // such as "mssql" or "firebird-1.5" give an empty string and are reported as unsupported.
    const QString p = protocol.toLower();
    if (p.startsWith(u"mysql"_s))
        return u"QMYSQL"_s;
    if (p.startsWith(u"postgresql"_s))
        return u"QPSQL"_s;
    if (p.startsWith(u"sqlite"_s))
        return u"QSQLITE"_s;
    return QString();
}

void TVeriBaglantiFormu::load()
{
    const ConnectionSettings c = AyarDosyalari::readForDialog(m_ayarKlasoru);
    Edit2->setText(c.dbServer);
    Edit1->setText(c.dbName);
    Edit3->setText(c.userName);
    Edit4->setText(c.password);
    const int idx = typeedit->findText(c.dbType, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // A stored type that is not in the list falls back to mysql-5.
    typeedit->setCurrentIndex(idx >= 0 ? idx : typeedit->findText(u"mysql-5"_s));
    Edit5->setText(c.soap);
    UseProviderCheck->setCheckState(c.exProvider == u"Y"_s ? Qt::Checked : Qt::PartiallyChecked);
    // Text that is not a number becomes 0. An id with no button, for example "7", leaves the first
    // button (Server) selected.
    if (QAbstractButton *b = cxRadioGroup1->button(c.vtNetworkType.toInt()))
        b->setChecked(true);
    else
        cxRadioGroup1->button(0)->setChecked(true);
    autologincheck->setChecked(c.autoLogin == u"Y"_s);
    autologinuseredit->setText(c.autoLoginUser);
    autologinpasswordedit->setText(c.autoLoginPassword);
    updateFixButton();
    if (!c.hata.isEmpty())
        AppMessages::warning(c.hata, QString(), this);
}

void TVeriBaglantiFormu::updateFixButton()
{
    const QString host = Edit2->text().trimmed();
    fixButton->setVisible(m_allowFixDb || host == u"127.0.0.1"_s || host == u"localhost"_s);
}

bool TVeriBaglantiFormu::openOwnConnection(QString *error)
{
    const QString driver = driverFor(typeedit->currentText());
    if (driver.isEmpty() || !QSqlDatabase::isDriverAvailable(driver)) {
        *error = u"Bu veri ambarı türü desteklenmiyor: %1"_s.arg(typeedit->currentText());
        return false;
    }
    // After the first open, the existing named connection is reused. Otherwise it is added with
    // the driver found above.
    QSqlDatabase db = QSqlDatabase::contains(m_connectionName) ? QSqlDatabase::database(m_connectionName, false)
                                                               : QSqlDatabase::addDatabase(driver, m_connectionName);
    // When splitServer gives nothing, the whole trimmed text becomes the host and the port is
    // 3306.
    const auto address = ConnectionSettings::splitServer(Edit2->text().trimmed());
    db.setHostName(address ? address->host : Edit2->text().trimmed());
    db.setPort(address ? address->port : 3306);
    db.setDatabaseName(Edit1->text());
    db.setUserName(Edit3->text());
    db.setPassword(Edit4->text());
    // Limits the connection attempt to five seconds.
    db.setConnectOptions(u"MYSQL_OPT_CONNECT_TIMEOUT=5"_s);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = db.open();
    QApplication::restoreOverrideCursor();
    if (!ok)
        *error = db.lastError().text();
    return ok;
}

void TVeriBaglantiFormu::connectClicked()
{
    QString error;
    if (!openOwnConnection(&error)) {
        AppMessages::error(u"Bağlantı Hatası !!!\n"_s + error, QString(), this);
        return;
    }
    // Only a test: the connection is closed again at once.
    QSqlDatabase::database(m_connectionName, false).close();
    AppMessages::info(u"Bağlantı Başarılı"_s, QString(), this);
}

void TVeriBaglantiFormu::okClicked()
{
    ConnectionSettings c;
    c.password = Edit4->text();
    c.dbServer = Edit2->text();
    c.userName = Edit3->text();
    c.dbName = Edit1->text();
    c.soap = Edit5->text();
    c.dbType = typeedit->currentText();
    c.autoLogin = autologincheck->isChecked() ? u"Y"_s : u"N"_s;
    c.autoLoginUser = autologinuseredit->text();
    c.autoLoginPassword = autologinpasswordedit->text();
    // A partially checked box is saved as "N".
    c.exProvider = UseProviderCheck->checkState() == Qt::Checked ? u"Y"_s : u"N"_s;
    // checkedId is -1 when no button is checked, and max turns that into 0.
    c.vtNetworkType = QString::number(std::max(0, cxRadioGroup1->checkedId()));
    QString error;
    if (!AyarDosyalari::writeFromDialog(m_ayarKlasoru, c, &error)) {
        AppMessages::error(u"Ayarlar kaydedilemedi: "_s + error, QString(), this);
        return;
    }
    accept();
}

void TVeriBaglantiFormu::fixClicked()
{
    if (!AppMessages::ask(u"Veritabanı kontrol edilsin mi ?"_s, MessageSink::Icon::Question, QString(), this))
        return;
    QString error;
    if (!openOwnConnection(&error)) {
        AppMessages::error(u"Bağlantı Hatası !!!\n"_s + error, QString(), this);
        return;
    }
    // Edit5 is emptied before the repair and then receives the repair summary, whether or not the
    // repair succeeded.
    Edit5->clear();
    pg->show();
    const auto outcome =
        DatabaseRepair::checkAndRepair(QSqlDatabase::database(m_connectionName, false), [this](int pos, int count) {
            pg->setMaximum(count);
            pg->setValue(pos);
            // Processing events on each step keeps the window responsive and the bar updating
            // during a long repair.
            QApplication::processEvents();
        });
    pg->hide();
    QSqlDatabase::database(m_connectionName, false).close();
    Edit5->setText(DatabaseRepair::repairedText(outcome.repaired));
    if (!outcome.ok) {
        AppMessages::error(outcome.error, QString(), this);
        return;
    }
    AppMessages::info(u"Kontrol Başarılı."_s, QString(), this);
}
