#include "data/DataModule.h"
#include "data/Schema.h"
#include "mainwindow/CommandMap.h"
#include "mainwindow/screens/NavigationBar.h"
#include "mainwindow/screens/TfrmAnaForm.h"
#include "session/Oturum.h"
#include "session/SingleInstance.h"
#include "support/Shots.h"
#include "support/OfficeScreen.h"
#include "support/TestDb.h"
#include "ui/MessageBoxSink.h"
#include "ui/WindowPlacement.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest/QtTest>

using namespace Qt::StringLiterals;

// Every window the main window's commands open, as a clerk opens it, on the office's
// smallest screen (1366x768): it lies inside the screen with room for a title bar, its
// title is not cut, and no caption, button, group title or tab is squeezed below the
// room its text needs, on any of its tabs.
class TestWindowsFit : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QSqlDatabase m_db;
    TDataModule1 *m_dm = nullptr;
    MessageBoxSink m_sink;
    TfrmAnaForm *m_main = nullptr;
    QTimer m_sweep;
    QString m_via;
    struct Seen
    {
        QPointer<QWidget> window;
        QElapsedTimer since;
    };
    QList<Seen> m_seen;
    bool m_sweeping = false;
    QStringList m_faults;
    QStringList m_examined;
    QSet<QString> m_rawNames;
    QStringList m_disabled;

    // A title bar and the window's frame, which the offscreen screen does not draw.
    static constexpr int TitleBar = 32;

    bool seen(QWidget *w) const
    {
        for (const Seen &s : m_seen)
            if (s.window == w)
                return true;
        return false;
    }

    void fault(QWidget *window, const QString &what)
    {
        m_faults << u"%1 → \"%2\": %3"_s.arg(m_via, window->windowTitle(), what);
    }

    // "OOdemeTuru", "cari_kodu", "OSMS": not a word a caption may happen to share with
    // a column ("Devresi").
    static bool looksRaw(const QString &name)
    {
        if (name.contains(u'_'))
            return true;
        for (qsizetype i = 1; i < name.size(); ++i)
            if (name[i].isUpper() || name[i].isDigit())
                return true;
        return false;
    }

    static QString describe(QWidget *w)
    {
        const QString text = w->property("text").toString();
        return u"%1 %2 \"%3\""_s.arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), text);
    }

    // The visible captions and controls of the page now shown.
    void checkContents(QWidget *window, const QString &where)
    {
        for (QWidget *w : window->findChildren<QWidget *>()) {
            if (!w->isVisible() || w->window() != window)
                continue;
            // Buttons a toolbar folds behind its extension arrow are out of sight.
            if (qobject_cast<QToolButton *>(w) && qobject_cast<QToolBar *>(w->parentWidget()))
                continue;
            if (auto *header = qobject_cast<QHeaderView *>(w); header && header->orientation() == Qt::Horizontal &&
                                                               header->model()) {
                for (int i = 0; i < header->count(); ++i) {
                    const QString caption = header->model()->headerData(i, Qt::Horizontal).toString();
                    if (!header->isSectionHidden(i) && m_rawNames.contains(caption))
                        fault(window, u"%1grid column shows the raw name \"%2\""_s.arg(where, caption));
                }
                continue;
            }
            if (const QString text = w->property("text").toString().remove(u'&');
                (qobject_cast<QLabel *>(w) || qobject_cast<QAbstractButton *>(w)) && m_rawNames.contains(text))
                fault(window, u"%1caption shows the raw name \"%2\""_s.arg(where, text));
            auto *button = qobject_cast<QAbstractButton *>(w);
            if (qobject_cast<QLabel *>(w) || button) {
                QString text = w->property("text").toString();
                if (text.isEmpty())
                    continue;
                if (auto *l = qobject_cast<QLabel *>(w); l && (l->wordWrap() || !l->pixmap().isNull()))
                    continue;
                // A push button's hint adds a style's minimum width; its text is what must show.
                QSize need = w->minimumSizeHint();
                if (qobject_cast<QPushButton *>(w)) {
                    text.remove(u'&');
                    const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
                    need.setWidth(w->fontMetrics().horizontalAdvance(text) + icon + 4);
                }
                if (w->width() < need.width() || w->height() < need.height())
                    fault(window, u"%1%2 is %3x%4, needs %5x%6"_s.arg(where, describe(w))
                                      .arg(w->width())
                                      .arg(w->height())
                                      .arg(need.width())
                                      .arg(need.height()));
            } else if (auto *g = qobject_cast<QGroupBox *>(w); g && !g->title().isEmpty()) {
                QFont f = g->font();
                const int need = QFontMetrics(f).horizontalAdvance(g->title()) + 24;
                if (g->width() < need)
                    fault(window, u"%1group \"%2\" is %3 wide, its title needs %4"_s.arg(where, g->title())
                                      .arg(g->width())
                                      .arg(need));
            } else if (auto *bar = qobject_cast<QTabBar *>(w)) {
                const int room = bar->parentWidget() ? bar->parentWidget()->width() : bar->width();
                if (bar->sizeHint().width() > room && bar->expanding())
                    fault(window, u"%1tab captions need %2, have %3"_s.arg(where).arg(bar->sizeHint().width()).arg(room));
            }
        }
    }

    void examine(QWidget *window)
    {
        Seen s{window, {}};
        s.since.start();
        m_seen.append(s);
        m_examined << u"%1 → %2"_s.arg(m_via, window->windowTitle());
        QCoreApplication::processEvents();
        const QRect area = window->screen()->availableGeometry();
        const QRect frame = window->frameGeometry();
        if (!window->isMaximized() && !window->isFullScreen()) {
            if (frame.width() > area.width() || frame.height() + TitleBar > area.height())
                fault(window, u"window is %1x%2 on a %3x%4 screen"_s.arg(frame.width())
                                  .arg(frame.height())
                                  .arg(area.width())
                                  .arg(area.height()));
            else if (!area.contains(frame))
                fault(window, u"window lies outside the screen at %1,%2"_s.arg(frame.left()).arg(frame.top()));
            if (!window->windowTitle().isEmpty() && window->width() < qMin(widthForTitle(window), area.width()))
                fault(window, u"title cut: %1 wide, needs %2"_s.arg(window->width()).arg(widthForTitle(window)));
        }
        const QString shot = u"fit-%1.png"_s.arg(m_examined.size());
        QVERIFY(Shots::save(window, shot));
        checkContents(window, QString());
        for (QTabWidget *tabs : window->findChildren<QTabWidget *>()) {
            if (!tabs->isVisible())
                continue;
            const int was = tabs->currentIndex();
            for (int i = 0; i < tabs->count(); ++i) {
                if (!tabs->isTabEnabled(i) || !tabs->isTabVisible(i))
                    continue;
                tabs->setCurrentIndex(i);
                QCoreApplication::processEvents();
                const QString where = u"tab \"%1\": "_s.arg(tabs->tabText(i));
                QVERIFY(Shots::save(window, u"fit-%1-tab%2.png"_s.arg(m_examined.size()).arg(i + 1)));
                checkContents(window, where);
                if (auto *scroll = qobject_cast<QScrollArea *>(tabs->currentWidget());
                    scroll && (scroll->verticalScrollBar()->isVisible() || scroll->horizontalScrollBar()->isVisible()))
                    fault(window, where + u"the page scrolls"_s);
            }
            tabs->setCurrentIndex(was);
        }
    }

    // Closes a window as the user would back out of it: Escape's button on a
    // question, the close box elsewhere.
    static void dismiss(QWidget *window)
    {
        if (auto *box = qobject_cast<QMessageBox *>(window)) {
            // No: neither delete nor save; otherwise what Escape would press.
            QAbstractButton *out = box->button(QMessageBox::No);
            if (!out)
                out = box->escapeButton();
            if (!out)
                out = box->button(QMessageBox::Cancel);
            if (!out && !box->buttons().isEmpty())
                out = box->buttons().constLast();
            if (out) {
                out->click();
                return;
            }
        }
        if (auto *dialog = qobject_cast<QDialog *>(window)) {
            dialog->reject();
            if (!dialog->isVisible())
                return;
        }
        window->close();
    }

    // Looks at and closes every new window; runs from a timer, so also inside the
    // event loop of a modal dialog.
    void sweep()
    {
        if (m_sweeping)
            return;
        m_sweeping = true;
        sweepOnce();
        m_sweeping = false;
    }
    void sweepOnce()
    {
        // A window closed is forgotten, so a dialog shown again is looked at again;
        // one that will not close is a fault of its own.
        for (qsizetype i = m_seen.size() - 1; i >= 0; --i) {
            QWidget *w = m_seen[i].window;
            if (!w || !w->isVisible()) {
                m_seen.removeAt(i);
            } else if (m_seen[i].since.elapsed() > 3000) {
                fault(w, u"does not close"_s);
                w->hide();
                if (auto *d = qobject_cast<QDialog *>(w))
                    d->done(QDialog::Rejected);
            }
        }
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w == m_main || !w->isVisible() || qobject_cast<QMenu *>(w) || w->windowType() == Qt::ToolTip ||
                w->windowType() == Qt::Popup || seen(w))
                continue;
            examine(w);
            // Later, not from here: closing may ask a question in a loop of its own.
            QTimer::singleShot(0, w, [w] { dismiss(w); });
            return; // one at a time: closing may open the next (a question on leaving)
        }
    }

    void trigger(const CommandDef &c)
    {
        QAction *a = m_main->command(c.id);
        if (!a || !a->isEnabled()) {
            m_disabled << c.caption;
            return;
        }
        m_via = c.caption;
        a->trigger();
        // Windows that are not modal stay open after the command returns.
        for (int i = 0; i < 20; ++i) {
            QTest::qWait(25);
            sweep();
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        TestDb::recreate();
        m_db = TestDb::open();
        QDir().mkpath(QDir(m_dir.path()).filePath(u"Ayarlar"_s));
        QDir().mkpath(QDir(m_dir.path()).filePath(u"Raporlar"_s));
        const QDir deploy(QStringLiteral(VN7_SOURCE_DIR "/deploy/Raporlar"));
        for (const QString &f : deploy.entryList({u"*.fr3"_s}, QDir::Files))
            QVERIFY(QFile::copy(deploy.filePath(f), QDir(m_dir.path()).filePath(u"Raporlar/"_s + f)));
        oturum().setProgramKlasoru(m_dir.path());
        SingleInstance::setTerminationHandler([] {});
        oturum().YazmaIzni = u"Yönetici"_s;
        oturum().GirisAdi = u"mudur"_s;
        m_dm = TestDb::dataModule(this, m_db, &m_sink, &oturum());
        TestDb::signInAdministrator(m_dm);

        // A day's worth of data, so that every "Düzenle" has a row to open.
        TestDb::exec(m_db, u"UPDATE kurum SET KKursAdi1 = 'ÇAĞDAŞ MESLEK EDİNDİRME KURSU'"_s);
        TestDb::exec(m_db, u"INSERT INTO ogretmen (OAd) VALUES ('Ayşe Öğretmen')"_s);
        TestDb::exec(m_db, u"INSERT INTO grub (GKNo, GKursDurumu, GKursBaslamaTarihi, GKursBitisTarihi) "
                           u"VALUES (7, 'Devam Ediyor', '2026-09-01', '2027-01-30')"_s);
        TestDb::exec(m_db, u"INSERT INTO kursiyerler (CuzdanAdiSoyadi, CuzdanTCKimlikNo, GrupKayitNo, "
                           u"ToplamKursUcreti, Pesinat, TaksitSayisi) VALUES ('GÜLŞEN ÖZDOĞAN', '10000000146', 7, "
                           u"1000, 0, 0)"_s);
        TestDb::exec(m_db, u"INSERT INTO kasa (tarih, saat, islem_tipi, odeme_tipi, giris_tutari, cikis_tutari, kalan_tutari, "
                           u"isimsoy, islem_konusu) VALUES (CURDATE(), '10:00:00', 'Kasa Girişi', 'Nakit', 100, 0, 100, "
                           u"'Açılış', 'Diğer')"_s);

        // Column names a screen must show under their display label instead.
        for (const TableDef &t : Schema::tables())
            for (const ColumnDef &c : t.columns)
                if (!c.label.isEmpty() && c.label != c.name && looksRaw(c.name))
                    m_rawNames.insert(c.name);

        m_main = new TfrmAnaForm(*m_dm, oturum());
        m_main->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_main));
        connect(&m_sweep, &QTimer::timeout, this, &TestWindowsFit::sweep);
        m_sweep.start(40);
    }

    void cleanupTestCase()
    {
        m_sweep.stop();
        delete m_main;
    }

    // The main window itself, on each navigation group: the panels' captions (the
    // dots of "Ödeme Kayıt Limiti") and the lists' headers.
    void mainWindowCaptionsFit()
    {
        m_main->resize(1366, 768 - TitleBar);
        for (int g = 0; g < m_main->navigationBar()->count(); ++g) {
            if (!m_main->navigationBar()->isGroupVisible(g))
                continue;
            m_main->selectNavigationGroup(g);
            QCoreApplication::processEvents();
            m_via = m_main->navigationBar()->groupCaption(g);
            checkContents(m_main, QString());
        }
        QVERIFY2(m_faults.isEmpty(), qPrintable(m_faults.join(u'\n')));
    }

    void everyCommandWindowFits()
    {
        // Context toolbars belong to a navigation group: open it first, as the user does.
        const QHash<QString, int> groupOfToolbar{{u"Adres Defteri"_s, TfrmAnaForm::Kursiyer},
                                                 {u"Kasa"_s, TfrmAnaForm::Kasa},
                                                 {u"Fatura"_s, TfrmAnaForm::Fatura},
                                                 {u"Firmalar"_s, TfrmAnaForm::Firmalar},
                                                 {u"Adaylar"_s, TfrmAnaForm::AdayGorusmeleri}};
        // These leave the program (another program, a web page, the end of the session).
        const QStringList outside{Cmd::Cikis,  Cmd::HesapMakinesi, Cmd::Excel,         Cmd::Word,
                                  Cmd::Yardim, Cmd::CanliDestek,   Cmd::LinkAnasayfa,  Cmd::LinkProgramlar,
                                  Cmd::LinkIndirme, Cmd::LinkIletisim};
        int triggered = 0;
        for (const CommandDef &c : CommandMap::commands()) {
            if (c.inert || c.kind != CommandDef::Kind::Button || outside.contains(c.id))
                continue;
            if (c.tab.isEmpty()) {
                if (!groupOfToolbar.contains(c.group))
                    continue;
                m_main->selectNavigationGroup(groupOfToolbar.value(c.group));
                QCoreApplication::processEvents();
            }
            // The trainee commands wait for the trainee list, the group commands for the groups.
            if (c.group == u"Adres Defteri"_s && m_main->command(c.id) && !m_main->command(c.id)->isEnabled()) {
                const QString other = m_main->activeInnerPage() == u"Kursiyer Listesi"_s ? u"Grup Listesi"_s
                                                                                         : u"Kursiyer Listesi"_s;
                m_main->activateInnerPage(other);
                QCoreApplication::processEvents();
            }
            if (m_main->command(c.id) && m_main->command(c.id)->isEnabled())
                ++triggered;
            trigger(c);
        }
        qInfo().noquote() << "windows looked at:\n " << m_examined.join(u"\n  "_s);
        qInfo().noquote() << "disabled, not looked at:" << m_disabled.join(u", "_s);
        QVERIFY2(triggered > 40, qPrintable(QString::number(triggered)));
        // The main screens of the day must have been among them.
        for (const QString &title : {u"Kursiyer Kayıt Formu"_s, u"Grub Tanımları"_s, u"Öğretmen Tanımları"_s, u"Fatura Kayıt"_s})
            QVERIFY2(m_examined.filter(title).size() > 0, qPrintable(title));
        QVERIFY2(m_faults.isEmpty(), qPrintable(m_faults.join(u'\n')));
    }
};

VN7_OFFICE_SCREEN_MAIN(TestWindowsFit)
#include "tst_windowsfit.moc"
